/*
 * Runs a tree of game objects frame by frame and turns it into a draw list. RunFrame fixes the
 * order: input, starts, updates, routines, delayed calls, timers, tweens, destruction, scene
 * change, drawing. Destruction and scene changes asked for by a hook wait in queues until the
 * later steps, so the loops do not lose what they stand on. Objects are owned by roots_ or by
 * their parent, while queued work holds a Ref that is tested before use. NextDue reads the same
 * queues to tell when a frame is next needed. Drawing and hit testing share one walk, so what
 * shows on top also takes the tap.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/gui.h"
#include "engine/placement.h"
#include "engine/scene_library.h"
#include "engine/ui.h"

namespace engine {

namespace {
// The engine Current() answers with. The constructor and RunFrame replace it and the former one is
// put back afterwards, so engines can nest; nested ones must be destroyed in reverse order.
Engine* current = nullptr;

// Fast at first, then slowing: 0.5 gives 0.75. NextVisibleStep inverts this formula, so the two
// must change together.
float EaseOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
}  // namespace

// `due` is a time on the engine's clock and `seq` the order of asking, which settles ties.
// `handler` points to what the class descriptor returned, so that must stay alive while the call
// waits.
struct Engine::PendingInvoke {
    Ref<Component> target;
    const Handler* handler = nullptr;
    std::string name;
    double due = 0;
    std::uint64_t seq = 0;
};

// Has no target to test, unlike PendingInvoke: the call runs whatever has died meanwhile, so what
// it captures must still be valid then.
struct Engine::Timer {
    double due = 0;
    std::function<void()> call;
};

// `routine` is emptied when it ends or its owner is gone, and the entry is erased after the pass.
// `startedFrame` prevents a second step in the frame it began.
struct Engine::Routine {
    Ref<Component> owner;
    std::unique_ptr<StepRoutine> routine;
    std::uint64_t startedFrame = 0;
};

// Each position is worked out from `from` and the elapsed time rather than added to the last one,
// so rounding errors do not pile up.
struct Engine::Tween {
    Ref<GameObject> object;
    Vec3 from, to;
    float duration = 0, elapsed = 0;
};

Engine::Engine(Services services, const ClassRegistry& classes, SceneLibrary& scenes, Assets& assets)
    : services_(services), classes_(classes), scenes_(scenes), assets_(assets), previous_(current),
      wakeAt_(std::numeric_limits<double>::infinity()) {
    assert(services_.audio && services_.device && services_.store && services_.glyphs && services_.log);
    current = this;
}

Engine::~Engine() {
    // Take everything down while Current() still answers for this engine.
    for (auto& root : roots_) root->PropagateDeactivation();
    // The pass above lets each OnDisable run while the other roots still exist; only now are the
    // objects freed.
    roots_.clear();
    current = previous_;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

void Engine::Log(LogGroup group, std::string_view line) const { services_.log->Write(group, line); }

// ---------------------------------------------------------------------------------- scenes

void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

// Does not wait for the end of a frame: when a known scene is loaded, the old one's objects are
// freed before this returns, so a hook of one of them must not call it. The last step removes what
// the new scene's own hooks asked to destroy.
void Engine::LoadSceneNow(const std::string& name) {
    pendingScene_ = name;
    ApplySceneLoad();
    ApplyDestruction();
}

void Engine::ApplySceneLoad() {
    if (pendingScene_.empty()) return;
    // Emptied before any hook runs, so a LoadScene called from an Awake of the new scene stays
    // queued instead of being wiped.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    if (!scenes_.IsReady(name)) {
        // Scene names can come from content; one the start-up check never saw is refused.
        Log(LogGroup::Content, "no scene named \"" + name + "\" to load; staying in \"" + sceneName_ + "\"");
        return;
    }

    auto objects = scenes_.Instantiate(name, *this);  // checked at start-up: cannot fail here
    // The new objects are still held apart from roots_, so this sweep meets only the old ones.
    for (auto& root : roots_)
        if (!root->persistent_) root->Destroy();
    ApplyDestruction();

    sceneName_ = name;
    focus_.Forget();
    ++sceneLoads_;
    size_t first = roots_.size();
    for (auto& o : objects) roots_.push_back(std::move(o));
    // Attach everything first, so that Awake sees the whole scene.
    std::function<void(GameObject&)> attach = [&](GameObject& o) {
        o.attached_ = true;
        for (auto& c : o.children_) attach(*c);
    };
    for (size_t i = first; i < roots_.size(); ++i) attach(*roots_[i]);
    // Plain pointers are gathered first because an Awake may add a root, which can reorder roots_
    // and make the indices point elsewhere.
    std::vector<GameObject*> added;
    for (size_t i = first; i < roots_.size(); ++i) added.push_back(roots_[i].get());
    for (auto* o : added) o->PropagateActivation();
    // The new roots were appended behind the kept ones and would otherwise be drawn over them.
    RaiseOnTop();
}

void Engine::KeepOnTop(GameObject& root, int layer) {
    assert(!root.parent_ && "only a root can be kept on top");
    root.persistent_ = true;
    // Asking again for the same root moves it to the new layer. It goes after its equals: among
    // layers 1, 2, 2, 5 a new 2 lands just before the 5, above the older 2s.
    std::erase_if(onTop_, [&](const OnTop& t) { return t.root.Get() == &root; });
    auto above = std::upper_bound(onTop_.begin(), onTop_.end(), layer, [](int l, const OnTop& t) { return l < t.layer; });
    onTop_.insert(above, {Ref<GameObject>(&root), layer});
    RaiseOnTop();
}

// The scene's roots first, in their order; then the kept roots in the order of onTop_.
void Engine::RaiseOnTop() {
    std::erase_if(onTop_, [](const OnTop& t) { return !t.root.Get(); });
    if (onTop_.empty()) return;
    auto rank = [&](const std::unique_ptr<GameObject>& o) -> size_t {
        for (size_t i = 0; i < onTop_.size(); ++i)
            if (onTop_[i].root.Get() == o.get()) return i + 1;
        return 0;
    };
    // The sort must be stable, since all ordinary roots share rank 0 and could otherwise change
    // places. With onTop_ holding A then B, the roots B, x, A, y become x, y, A, B.
    std::stable_sort(roots_.begin(), roots_.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

GameObject& Engine::AddRoot(std::unique_ptr<GameObject> object) {
    // Refers to the object and not to its slot in roots_, so it stays valid when a hook run by the
    // activation adds more roots.
    auto& o = *roots_.emplace_back(std::move(object));
    std::function<void(GameObject&)> attach = [&](GameObject& g) {
        g.attached_ = true;
        for (auto& c : g.children_) attach(*c);
    };
    attach(o);
    o.PropagateActivation();
    RaiseOnTop();
    return o;
}

// The first part of the path names a root and the rest is looked up inside it. Several roots may
// share a name, so one without a match does not end the search.
GameObject* Engine::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != head || root->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return root.get();
        if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Goes depth first, parents before children, and the first match wins when a name repeats. A
// destroyed object is passed over, but its children are still visited.
GameObject* Engine::FindByName(std::string_view name) const {
    std::function<GameObject*(GameObject&)> visit = [&](GameObject& o) -> GameObject* {
        if (o.Name() == name && !o.IsDestroyed()) return &o;
        for (auto& c : o.children_)
            if (auto* f = visit(*c)) return f;
        return nullptr;
    };
    for (const auto& root : roots_)
        if (auto* f = visit(*root)) return f;
    return nullptr;
}

// Walks the lists themselves, so `visit` must not add or remove components or objects. Disabled
// components and those without hooks are visited too.
void Engine::VisitComponents(const std::function<void(Component&)>& visit) const {
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        for (const auto& c : o.components_) visit(*c);
        for (const auto& child : o.children_) walk(*child);
    };
    for (const auto& root : roots_) walk(*root);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    // A scene change looks at this flag on roots only, so marking the topmost ancestor keeps the
    // whole tree.
    root->persistent_ = true;
}

// ------------------------------------------------------------------------------ components

void Engine::RegisterComponent(Component& c) {
    // The order of this list is the order in which Start, Update, OnGui and OnApplicationPause
    // reach the components.
    if (c.takesHooks_) behaviours_.push_back(&c);
}

// Erasing moves later entries down, which is why the loops over behaviours_ go by index and read
// the size again.
void Engine::UnregisterComponent(Component& c) {
    if (!c.takesHooks_) return;
    auto it = std::find(behaviours_.begin(), behaviours_.end(), &c);
    if (it != behaviours_.end()) behaviours_.erase(it);
}

// Awake runs once, even for a disabled component; OnEnable runs each time the component goes live.
// The conditions are tested after Awake because Awake may disable or destroy it or switch its
// object off. Each flag is set before its hook, so a hook that leads back here does not run twice.
void Engine::Activate(Component& c) {
    if (c.destroyPending_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.live_ && !c.destroyPending_ && c.owner_->ActiveInHierarchy()) {
        c.live_ = true;
        c.OnEnable();
    }
}

void Engine::Deactivate(Component& c) {
    if (!c.live_) return;
    // Cleared before the hook, so an OnDisable that leads back here finds nothing left to do.
    c.live_ = false;
    c.OnDisable();
}

// ---------------------------------------------------------------------------------- frame

void Engine::RunFrame(float deltaTime) {
    Engine* outer = current;
    current = this;
    time_.deltaTime = deltaTime;
    time_.time += deltaTime;
    ++time_.frameCount;
    // A request to wake lasts one frame; whoever still needs one must ask again during this frame.
    wakeAt_ = std::numeric_limits<double>::infinity();
    const std::uint64_t loads = sceneLoads_;
    // Marks a frame whose effects may call for another at once, which NextDue reports. It is read
    // here because DispatchInput empties the queues.
    settling_ = !queuedPointer_.empty() || !queuedKeys_.empty() || queuedScroll_ != 0;

    DispatchInput();
    // The call stands left of the ||; the other way round, a settling_ that is already true would
    // skip the step itself. The same holds for the two lines like it below.
    settling_ = RunStarts() || settling_;
    RunUpdates();
    RunRoutines();
    settling_ = RunInvokes() || settling_;
    settling_ = RunTimers() || settling_;
    RunTweens();
    ApplyDestruction();
    ApplySceneLoad();
    // Hooks of the new scene may have destroyed objects of their own, which must be gone before
    // drawing.
    ApplyDestruction();
    settling_ = settling_ || sceneLoads_ != loads;
    if (drawing_) Draw();
    WakeAt(focus_.NextChange());
    current = outer;
}

void Engine::Draw() {
    BuildDrawList();
    RunGui();
    // Last, so that the commands added by OnGui are rounded as well.
    QuantizeTints(drawList_);
}

// Builds the list again from the present state: the clock stands still and no Update runs, but the
// OnGui hooks do.
void Engine::Redraw() {
    if (!drawing_) return;
    Engine* outer = current;
    current = this;
    Draw();
    current = outer;
}

bool Engine::KeyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Engine::QueuePointer(PointerPhase phase, Vec2 canvasPoint) { queuedPointer_.push_back({phase, canvasPoint}); }

void Engine::DispatchInput() {
    keysDown_.clear();
    // Moved out first, so a key queued while these are handled waits for the next frame.
    auto keys = std::move(queuedKeys_);
    queuedKeys_.clear();
    focus_.Update(time_.time);
    // The focus takes the keys it moves by; the others are the game's to read.
    for (Key key : keys)
        if (!focus_.OnKey(key)) keysDown_.push_back(key);

    if (queuedScroll_ != 0) {
        if (auto* d = OpenDropdown()) d->Scroll(static_cast<int>(queuedScroll_));
        queuedScroll_ = 0;
    }
    if (auto* d = OpenDropdown()) d->Glide(time_.deltaTime);
    // Goes by index and copies the event, because a handler may queue another and make the vector
    // grow. Such an event is still handled in this loop.
    for (size_t i = 0; i < queuedPointer_.size(); ++i) {
        const auto ev = queuedPointer_[i];
        const bool down = ev.phase == PointerPhase::Down, up = ev.phase == PointerPhase::Up;
        // The focus sees each event first and may keep it. For a press it also learns whether a
        // control lies under the point.
        if (focus_.OnPointer(down, up, ev.point, down && ControlAt(ev.point))) continue;
        switch (ev.phase) {
            case PointerPhase::Down:
                // A press over no control stores an empty Ref, so the moves and the release that
                // follow reach nothing. Otherwise the pressed control gets the moves even when
                // they leave it.
                pressed_ = Ref<Control>(ControlAt(ev.point));
                if (Control* c = pressed_.Get()) c->OnPress(ev.point);
                break;
            case PointerPhase::Move:
                if (Control* c = pressed_.Get()) c->OnDrag(ev.point);
                break;
            case PointerPhase::Up: {
                Control* pressed = pressed_.Get();
                pressed_ = {};
                // A tap reaches a control only when it is let go over the same control.
                if (pressed && ControlAt(ev.point) == pressed) pressed->OnTap(ev.point);
                break;
            }
        }
    }
    queuedPointer_.clear();
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Engine* outer = current;
    current = this;
    // `n` leaves out components registered by a hook during the loop, and the second test covers a
    // list that has become shorter.
    for (size_t i = 0, n = behaviours_.size(); i < n && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c->live_ && !c->destroyPending_) c->OnApplicationPause(paused);
    }
    current = outer;
}

bool Engine::RunStarts() {
    bool any = false;
    // The size is read on every turn, so a component that a Start brings to life is started in
    // this same frame, ahead of its first Update.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c->live_ && !c->started_ && !c->destroyPending_) {
            c->started_ = true;
            c->Start();
            any = true;
        }
    }
    return any;
}

void Engine::RunUpdates() {
    for (size_t i = 0, n = behaviours_.size(); i < n && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c->live_ && c->started_ && !c->destroyPending_) c->Update();
    }
}

void Engine::StartRoutine(Component& owner, std::unique_ptr<StepRoutine> routine) {
    // The first step runs at once, inside the caller; a routine that ends there is never queued.
    if (!routine->Step()) return;
    routines_.push_back({Ref<Component>(&owner), std::move(routine), time_.frameCount});
}

void Engine::RunRoutines() {
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        auto& r = routines_[i];
        if (!r.routine) continue;
        Component* owner = r.owner.Get();
        if (!owner || owner->IsDestroyed()) {
            r.routine.reset();
            continue;
        }
        if (r.startedFrame == time_.frameCount) continue;
        // Step may start new routines; they go to the back and wait for the next frame.
        auto* routine = r.routine.get();
        bool more = routine->Step();
        // Looked up again by index, since a Step that starts a routine can move the entries and
        // leave `r` dangling. The routine object itself stays put, being held by pointer.
        if (!more) routines_[i].routine.reset();
    }
    std::erase_if(routines_, [](const Routine& r) { return !r.routine; });
}

void Engine::Invoke(Component& target, std::string_view handler, float delay) {
    // Looked up now rather than when due, so a wrong name shows at the call: the assert stops a
    // debug build, and without asserts the call is logged and dropped.
    const Handler* h = target.Class() ? target.Class()->FindHandler(handler) : nullptr;
    assert(h && "Invoke of a handler the class does not describe");
    if (!h) {
        Log(LogGroup::Engine, "Invoke: no handler " + std::string(handler));
        return;
    }
    invokes_.push_back({Ref<Component>(&target), h, std::string(handler), time_.time + delay, invokeSeq_++});
}

void Engine::CancelInvokes(const Component& target) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.target.Get() == &target; });
}

bool Engine::RunInvokes() {
    // Tolerance for the clock's float steps: a call due at 2 s runs in the frame whose clock
    // reads 2 s, not one frame later.
    const double now = time_.time + 1e-6;
    dueInvokes_.clear();
    for (auto& p : invokes_)
        if (p.due <= now) dueInvokes_.push_back(p);
    if (dueInvokes_.empty()) return false;
    // Taken off the queue before any handler runs, so a handler that invokes itself again, even
    // with no delay, waits for a later frame.
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.due <= now; });
    // Earliest first, then in order of asking: due times 1.0 (seq 7), 0.5 (seq 9) and 1.0 (seq 3)
    // run as 9, 3, 7.
    std::sort(dueInvokes_.begin(), dueInvokes_.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& p : dueInvokes_) {
        Component* c = p.target.Get();
        if (c && !c->IsDestroyed()) (*p.handler)(*c);
    }
    return true;
}

// Gives a time on the engine's clock: the present time asks for a frame at once, and infinity
// means nothing is waiting. A single running routine asks for every frame, since routines step
// once per frame.
double Engine::NextDue() const {
    if (settling_ || !routines_.empty() || !pendingScene_.empty() || !queuedPointer_.empty() || !queuedKeys_.empty() ||
        queuedScroll_ != 0)
        return time_.time;
    double due = wakeAt_;
    for (const auto& p : invokes_)
        if (p.target.Get()) due = std::min(due, p.due);
    for (const auto& t : timers_) due = std::min(due, t.due);
    // Half a pixel of the screen, in canvas units: a smaller move may draw the same pixels.
    const float scale = std::min(drawList_.screenSize.x / kCanvasWidth, drawList_.screenSize.y / kCanvasHeight);
    // At a scale of 0.5 screen pixels per unit this is 1 canvas unit. An empty screen gives 0,
    // which NextVisibleStep answers with "now".
    const float visible = scale > 0 ? 0.5f / scale : 0;
    for (const auto& t : tweens_) due = std::min(due, time_.time + NextVisibleStep(t, visible));
    return due;
}

// Seconds from now until a tween has moved `visible` canvas units on from where it stands (its
// end, if it is nearer).
double Engine::NextVisibleStep(const Tween& t, float visible) {
    const Vec3 way = t.to - t.from;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // These cases would divide by zero or have no meaning, so the tween asks for a frame at once.
    if (length <= 0 || visible <= 0 || t.duration <= 0) return 0;
    const float k = std::min(t.elapsed / t.duration, 1.0f);
    // Example: a move of 100 units in 2 s, just begun, with `visible` at 19. `eased` is 0.19,
    // `next` is 1 - sqrt(0.81) = 0.1, and the answer is 0.1 * 2 = 0.2 s.
    const float eased = EaseOutQuad(k) + visible / length;
    // Less than one visible step is left, so the end counts. This also keeps the number under the
    // square root above zero.
    if (eased >= 1) return t.duration - t.elapsed;
    // The inverse of the ease: 1 - (1 - k)^2 = eased.
    const float next = 1.0f - std::sqrt(1.0f - eased);
    return std::max(0.0f, next * t.duration - t.elapsed);
}

void Engine::After(float delay, std::function<void()> call) { timers_.push_back({time_.time + delay, std::move(call)}); }

bool Engine::RunTimers() {
    const double now = time_.time + 1e-6;
    bool any = false;
    // Timers due in the same frame run in the order they were added, not by due time as in
    // RunInvokes.
    for (size_t i = 0; i < timers_.size();) {
        if (timers_[i].due <= now) {
            // Moved out and erased before it runs, because the call may use After and make timers_
            // grow. `i` stays, as the next timer has slid into this place. A timer added with no
            // delay is reached in this same pass, so a call that adds itself again needs a real
            // delay.
            auto call = std::move(timers_[i].call);
            timers_.erase(timers_.begin() + static_cast<long>(i));
            call();
            any = true;
        } else {
            ++i;
        }
    }
    return any;
}

void Engine::MoveLocal(GameObject& object, Vec3 target, float duration) {
    // Handled at once, so every stored tween has a duration above zero and RunTweens can divide by
    // it.
    if (duration <= 0) {
        object.SetLocalPosition(target);
        return;
    }
    tweens_.push_back({Ref<GameObject>(&object), object.LocalPosition(), target, duration, 0});
}

void Engine::RunTweens() {
    for (auto& t : tweens_) {
        GameObject* o = t.object.Get();
        if (!o) continue;
        t.elapsed += time_.deltaTime;
        // Capped so that a long frame does not overshoot: 0.9 s of 1 s plus a frame of 0.3 s gives
        // 1, not 1.2.
        float k = std::min(t.elapsed / t.duration, 1.0f);
        o->SetLocalPosition(t.from + (t.to - t.from) * EaseOutQuad(k));
    }
    std::erase_if(tweens_, [](const Tween& t) { return !t.object.Get() || t.elapsed >= t.duration; });
}

void Engine::ApplyDestruction() {
    // Repeats because an OnDisable may ask for more destruction. Each list is moved out before it
    // is walked, so new requests go to a fresh one.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : components) {
            GameObject& owner = c->gameObject();
            auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                                   [&](const auto& p) { return p.get() == c; });
            if (it == owner.components_.end()) continue;
            // OnDisable runs while the component still belongs to its object. The plain pointer
            // must leave behaviours_ before the erase frees the component.
            Deactivate(*c);
            UnregisterComponent(*c);
            owner.components_.erase(it);
            owner.ForgetLookups();
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (GameObject* o : objects) {
            // A child of an object destroyed in the same pass has gone already.
            bool alive = false;
            // Compares addresses only and never reads through `o`, which may already have been
            // freed along with its parent.
            std::function<bool(GameObject&)> contains = [&](GameObject& g) {
                if (&g == o) return true;
                for (auto& c : g.children_)
                    if (contains(*c)) return true;
                return false;
            };
            for (auto& r : roots_)
                if (contains(*r)) alive = true;
            if (!alive) continue;
            o->PropagateDeactivation();
            // An object without a parent is owned by roots_. Erasing the owning pointer frees the
            // object and its whole subtree.
            auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
            auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == o; });
            if (it != siblings.end()) siblings.erase(it);
        }
    }
}

// -------------------------------------------------------------------------------- drawing

void Engine::BuildDrawList() {
    // Commands are drawn in the order they are added: an object's image lies under its own label,
    // and later objects lie over earlier ones.
    drawList_.Clear();
    drawList_.frame = time_.frameCount;
    WalkPlaced(roots_, [&](const Placed& p) {
        if (!p.Visible()) return true;  // its children may still show
        GameObject& o = p.object;
        if (auto* image = o.GetComponent<Image>(); image && image->enabled() && image->color.a > 0) {
            DrawCommand cmd;
            // An image without a valid picture is drawn as a plain rectangle in its colour.
            cmd.kind = image->picture.Valid() ? DrawCommand::Kind::Picture : DrawCommand::Kind::Solid;
            cmd.dst = p.rect;
            cmd.clip = p.clip;
            cmd.rotation = o.WorldRotation();
            cmd.tint = image->color;
            cmd.fill = image->FillAmount();
            cmd.picture = image->picture;
            drawList_.scene.push_back(cmd);
        }
        if (auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->GetText().empty())
            DrawLabel(drawList_, *text, p.rect, p.clip, Glyphs());
        return true;
    });
    DropWhatIsCovered(drawList_.scene);
    if (Dropdown* d = OpenDropdown()) d->DrawOpenList(drawList_, Glyphs());
    focus_.Draw(drawList_.scene);
}

namespace {

bool Covers(const Rect& r, const Rect& canvas) {
    return r.x <= canvas.x && r.y <= canvas.y && r.x + r.w >= canvas.x + canvas.w && r.y + r.h >= canvas.y + canvas.h;
}

}  // namespace

void Engine::DropWhatIsCovered(std::vector<DrawCommand>& scene) {
    // Under an opaque solid over the whole canvas (a full-screen ad's backdrop) nothing shows,
    // so nothing there may ask for a present by moving (a spinner turning beneath the card).
    for (size_t i = scene.size(); i-- > 1;) {
        // Goes from the top down, so the topmost cover is found first and all beneath it goes in
        // one erase. Index 0 is not tried, as nothing lies under it.
        const DrawCommand& c = scene[i];
        // Half turns leave a rectangle covering the same area, while another angle could uncover
        // the corners.
        if (c.kind == DrawCommand::Kind::Solid && c.tint.a >= 1 && c.fill >= 1 && std::fmod(c.rotation, 180.0f) == 0 &&
            Covers(c.dst, kCanvasRect) && Covers(c.clip, kCanvasRect)) {
            scene.erase(scene.begin(), scene.begin() + static_cast<long>(i));
            return;
        }
    }
}

void Engine::RunGui() {
    Gui gui(drawList_);
    for (size_t i = 0, n = behaviours_.size(); i < n && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c->live_ && !c->destroyPending_) {
            // Reset for each component, so a colour set in one OnGui does not carry over to the
            // next.
            gui.color = Color{};
            c->OnGui(gui);
        }
    }
}

// ---------------------------------------------------------------------------- hit testing

namespace {

Control* ControlOf(const GameObject& o) {
    auto* c = o.GetComponent<Control>();
    return c && c->enabled() && c->interactable ? c : nullptr;
}

// Whether a tap on the object stops there (rather than reaching what lies below it).
bool TakesTaps(const GameObject& o) {
    // An enabled control that is not interactable still stops the tap. ControlOf passes it over,
    // and ControlAbove then looks to its ancestors.
    if (auto* c = o.GetComponent<Control>(); c && c->enabled()) return true;
    auto* image = o.GetComponent<Image>();
    return image && image->enabled() && image->raycastTarget;
}

// The control a tap that stops on `o` reaches: its own, or its nearest ancestor's.
Control* ControlAbove(GameObject* o) {
    for (; o; o = o->Parent())
        if (Control* c = ControlOf(*o)) return c;
    return nullptr;
}

}  // namespace

GameObject* Engine::HitTest(Vec2 p) {
    GameObject* top = nullptr;
    WalkPlaced(roots_, [&](const Placed& placed) {
        if (!placed.clip.Contains(p)) return false;  // nothing below it shows there either
        // The walk goes in drawing order, so the last match is the topmost.
        if (placed.Shows(p) && TakesTaps(placed.object)) top = &placed.object;
        return true;
    });
    return top;
}

Control* Engine::ControlAt(Vec2 p) {
    // An open dropdown takes every point, even outside its own area, so no other control can be
    // reached until it closes.
    if (Dropdown* open = OpenDropdown()) return open;
    return ControlAbove(HitTest(p));
}

// Asked for every tap and every control on screen, so it must not search the scene.
Dropdown* Engine::OpenDropdown() const {
    // The dropdown may have been closed, destroyed or hidden since it was stored; each of these
    // counts as none open.
    Dropdown* d = openDropdown_.Get();
    return d && !d->IsDestroyed() && d->IsOpen() && d->gameObject().ActiveInHierarchy() ? d : nullptr;
}

void Engine::SetOpenDropdown(Dropdown* dropdown) { openDropdown_ = Ref<Dropdown>(dropdown); }

// One walk lists what takes taps, topmost last; a control is visible when the topmost of them
// at the middle of its visible part leads to it, which is the answer ControlAt gives there.
std::vector<Engine::VisibleControl> Engine::VisibleControls() {
    struct Taker {
        Rect shown;
        Control* reaches;
        Control* own;
    };
    std::vector<Taker> takers;
    WalkPlaced(roots_, [&](const Placed& p) {
        // `reaches` is where a tap on the object ends and `own` is the control on the object
        // itself. For a tappable picture inside a button, `own` is null and `reaches` is the
        // button.
        if (p.Visible() && TakesTaps(p.object)) takers.push_back({p.VisiblePart(), ControlAbove(&p.object), ControlOf(p.object)});
        return true;
    });
    std::vector<VisibleControl> found;
    Dropdown* open = OpenDropdown();
    for (size_t i = 0; i < takers.size(); ++i) {
        Control* c = takers[i].own;
        if (!c || (open && c != open)) continue;
        const Rect r = takers[i].shown;
        const Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
        size_t top = takers.size() - 1;
        while (top > i && !takers[top].shown.Contains(mid)) --top;  // stops at i at the latest
        // A child picture over the middle of a button still leads to the button, which therefore
        // counts as visible; a panel from elsewhere lying over it does not.
        if (takers[top].reaches == c) found.push_back({c, r});
    }
    return found;
}

Rect Engine::VisiblePartOf(const GameObject& target) {
    auto holds = [&](const GameObject& o) {
        for (const GameObject* at = &target; at; at = at->Parent())
            if (at == &o) return true;
        return false;
    };
    Rect part;
    // Goes down only into ancestors of the target and stops at the target itself. If the walk does
    // not reach it, the answer is a default Rect.
    WalkPlaced(roots_, [&](const Placed& p) {
        if (&p.object == &target) part = p.VisiblePart();
        return &p.object != &target && holds(p.object);
    });
    return part;
}

}  // namespace engine
