// The engine's frame: hooks in order, delayed calls by name, tweens, destruction at the end of
// the frame, objects kept across loads, taps reaching the topmost control.
#include <gtest/gtest.h>

#include "engine/class_info.h"
#include "engine/ui.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Drives the engine through TestWorld with Probe as the witness: its hooks and handlers append
// their label and name to one static list, which shows the order of calls across objects. A test
// starts a scene, changes something or queues a pointer, runs some frames and compares what was
// recorded or where objects ended up. The list outlives each world, so it has to be cleared before
// a new case relies on it; the fixture does so before it starts its scene. Timed tests count on 60
// frames to the second.
struct Probe : engine::Component {
    static void Describe(engine::ClassInfo<Probe>& c) {
        c.field("label", &Probe::label);
        c.handler("Ping", &Probe::Ping);
        // A handler can also be a callable that takes the component; this one lets a button
        // destroy its own target.
        c.handler("DestroyMe", [](Probe& p) { p.Destroy(); });
    }
    static inline std::vector<std::string> calls;
    std::string label;
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnApplicationPause(bool paused) override { calls.push_back(label + (paused ? ".Pause" : ".Resume")); }
    // The frame number lets the delayed call test tell exactly when the call fired. The tap tests
    // search for ".Ping" and ignore what follows.
    void Ping() { calls.push_back(label + ".Ping@" + std::to_string(engine().Time().frameCount)); }
};

void Extra(engine::ClassRegistry& r) { r.Register<Probe>("Probe"); }

// A is active and has an active child, while B starts inactive, so B has to stay out of the
// recorded calls until a test switches it on.
const char* kScene = R"({"scene": "s", "objects": [
    {"name": "A", "components": [{"class": "Probe", "fields": {"label": "a"}}],
     "children": [{"name": "Child", "components": [{"class": "Probe", "fields": {"label": "child"}}]}]},
    {"name": "B", "active": false, "components": [{"class": "Probe", "fields": {"label": "b"}}]}
]})";

struct EngineTest : ::testing::Test {
    TestWorld w{Extra};
    void SetUp() override {
        // Cleared before the scene starts, because starting it already runs Awake and OnEnable and
        // the first test reads those calls.
        Probe::calls.clear();
        w.AddScene("s", kScene);
        w.AddScene("other", R"({"scene": "other", "objects": [{"name": "C"}]})");
        w.Start("s");
    }
    // Returns the recorded calls and leaves the list empty in one step, so the next check sees
    // only what happened since.
    std::vector<std::string> Take() { return std::exchange(Probe::calls, {}); }
    // The object at the path must carry a live Probe, since the result is dereferenced without a
    // check.
    Probe& ProbeOf(const std::string& path) { return *w.Find(path).GetComponent<Probe>(); }
};

TEST_F(EngineTest, HooksRunInOrderAndOnlyForActiveObjects) {
    // No frame has run yet. Each object gets Awake and OnEnable as a pair, parent before child,
    // while Start waits for the first frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "child.Awake", "child.OnEnable"}));
    w.Frames(1);
    // Both Starts come before either Update, so the child has started by the time its parent first
    // updates.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "child.Start", "a.Update", "child.Update"}));

    // SetActive calls the hooks itself, so the list is filled without a frame in between.
    w.Find("A").SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "child.OnDisable"}));
    EXPECT_TRUE(w.Find("A/Child").ActiveSelf());
    EXPECT_FALSE(w.Find("A/Child").ActiveInHierarchy()) << "effective activity follows the parents";
    w.Frames(1);
    EXPECT_TRUE(Take().empty());

    // B was inactive when the scene started, so its Awake was put off until this call.
    w.Find("B").SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
}

TEST_F(EngineTest, PauseAndResumeReachLiveComponents) {
    // Runs the first frame and drops its calls, so that only the pause notices remain to compare.
    // B is inactive and gets none.
    w.Frames(1);
    Take();
    w.E().SetPaused(true);
    w.E().SetPaused(true);  // no second notice
    w.E().SetPaused(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Pause", "child.Pause", "a.Resume", "child.Resume"}));
}

TEST_F(EngineTest, DelayedCallsFireOnTimeAndDieWithTheirComponent) {
    auto& a = ProbeOf("A");
    auto& child = ProbeOf("A/Child");
    a.Invoke("Ping", 0.5f);
    child.Invoke("Ping", 0.5f);
    Take();
    // 29 frames are 29/60 s, about 0.483 s, just short of the 0.5 s delay. The two frames further
    // down carry the clock past it.
    w.Frames(29);
    for (const auto& c : Take()) EXPECT_EQ(c.find("Ping"), std::string::npos) << "not before its time: " << c;
    // Destroyed while its call is still pending, one frame before it falls due.
    child.Destroy();
    w.Frames(2);
    auto calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "a.Ping@30"), calls.end()) << "due at 0.5 s, frame 30";
    for (const auto& c : calls) EXPECT_EQ(c.rfind("child.Ping", 0), std::string::npos) << "died with its component";
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsObject) {
    auto& a = ProbeOf("A");
    a.Destroy();
    // Reads Components() because that list keeps the component until the frame ends, while
    // GetComponent stops returning it as soon as Destroy is called.
    EXPECT_NE(w.Find("A").Components().size(), 0u) << "effective at the end of the frame, not at once";
    w.Frames(1);
    EXPECT_EQ(w.Find("A").GetComponent<Probe>(), nullptr);
    EXPECT_NO_THROW(w.Find("A/Child"));
}

// GetComponent keeps its answers; they must follow every change of the object's components.
TEST_F(EngineTest, GetComponentFollowsAddedAndDestroyedComponents) {
    auto& o = w.Find("A/Child");
    ASSERT_EQ(o.GetComponent<engine::Button>(), nullptr) << "asked (and kept) before there is one";
    auto* added = o.AddComponent<engine::Button>();
    EXPECT_EQ(o.GetComponent<engine::Button>(), added) << "a component added after a miss is found";
    EXPECT_EQ(o.GetComponent<engine::Control>(), added) << "asked by a base class";
    added->Destroy();
    EXPECT_EQ(o.GetComponent<engine::Button>(), nullptr) << "destroyed now, removed at the end of the frame";
    EXPECT_EQ(o.GetComponent<engine::Control>(), nullptr);
    w.Frames(1);
    EXPECT_EQ(o.GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(o.GetComponent<Probe>(), nullptr) << "the other component stays";
    // Destroying the parent counts for the child at once, although the child object stays until
    // the frame ends. That is why the reference o can still be used on the next line.
    w.Find("A").Destroy();
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr) << "an object being destroyed has no live components";
}

TEST_F(EngineTest, DestroyingAnObjectTakesItsChildrenAtTheEndOfTheFrame) {
    // A Ref turns false once its object is gone, so it can be tested after the frame, where a
    // plain pointer would dangle.
    engine::Ref<engine::GameObject> child(&w.Find("A/Child"));
    w.Find("A").Destroy();
    EXPECT_TRUE(child) << "still there until the frame ends";
    w.Frames(1);
    EXPECT_FALSE(child);
    EXPECT_EQ(w.E().Find("A"), nullptr);
}

TEST_F(EngineTest, PersistentObjectsSurviveASceneLoad) {
    // Keeping A keeps its child too. B is a root of the same scene that was not kept, so it goes
    // with the scene.
    w.E().DontDestroyOnLoad(w.Find("A"));
    w.E().LoadScene("other");
    w.Frames(1);
    EXPECT_EQ(w.E().SceneName(), "other");
    EXPECT_NE(w.E().Find("A/Child"), nullptr);
    EXPECT_NE(w.E().Find("C"), nullptr);
    EXPECT_EQ(w.E().Find("B"), nullptr);
}

TEST_F(EngineTest, TweensEaseOutAndDoNotCancelEachOther) {
    auto& o = w.Find("A");
    w.E().MoveLocal(o, {600, 0, 0}, 1.0f);
    w.Frames(30);
    // Ease-out quad at half time covers three quarters of the way.
    EXPECT_NEAR(o.LocalPosition().x, 450, 1);
    w.Frames(30);
    EXPECT_NEAR(o.LocalPosition().x, 600, 0.01);

    // A short move started after a long one: both run, and the one that ends last decides.
    w.E().MoveLocal(o, {0, 0, 0}, 2.0f);
    // Both moves start from 600. After 30 frames the short one has reached -600, while the long
    // one, a quarter through its time, stands at 600 * 0.75 * 0.75 = 337.5.
    w.E().MoveLocal(o, {-600, 0, 0}, 0.5f);
    w.Frames(30);
    EXPECT_NEAR(o.LocalPosition().x, -600, 1) << "the later move writes last while both run";
    w.Frames(1);
    EXPECT_GT(o.LocalPosition().x, 0) << "then the longer one carries on from where it would be";
    // With the 31 frames before, this makes 121, one more than the 120 the two-second move needs.
    w.Frames(90);
    EXPECT_NEAR(o.LocalPosition().x, 0, 0.01);

    // No frame runs before the check, so the position has to be set inside the call.
    w.E().MoveLocal(o, {10, 20, 0}, 0);
    EXPECT_EQ(o.LocalPosition(), (engine::Vec3{10, 20, 0})) << "duration 0 jumps at once";
}

TEST(EngineTaps, TapReachesTheTopmostInteractableControl) {
    struct Case {
        const char* scene;
        const char* expectedPing;
        const char* why;
    } cases[] = {
        {R"({"scene": "t", "objects": [
            {"name": "Low", "size": [400, 400], "button": {"onClick": ["Low:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "low"}}]},
            {"name": "High", "size": [200, 200], "button": {"onClick": ["High:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "high"}}]}]})",
         "high", "a later sibling lies on top"},
        {R"({"scene": "t", "objects": [
            {"name": "Low", "size": [400, 400], "button": {"onClick": ["Low:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "low"}}]},
            {"name": "High", "size": [200, 200], "button": {"onClick": ["High:Probe.Ping"], "interactable": false},
             "components": [{"class": "Probe", "fields": {"label": "high"}}]}]})",
         "", "a control that is not interactable still covers what lies beneath"},
        {R"({"scene": "t", "objects": [
            {"name": "Low", "size": [400, 400], "button": {"onClick": ["Low:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "low"}}]},
            {"name": "Glass", "size": [200, 200], "image": {"color": "#00000000", "raycast": false}}]})",
         "low", "an image that takes no taps lets them through"},
        {R"({"scene": "t", "objects": [
            {"name": "Low", "size": [400, 400], "button": {"onClick": ["Low:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "low"}}]},
            {"name": "Cover", "size": [200, 200], "image": {"color": "#000000"}}]})",
         "", "an image that takes taps covers the button"},
    };
    for (const auto& c : cases) {
        // A new world for each case, so no object or queued pointer carries over.
        TestWorld w(Extra);
        Probe::calls.clear();
        w.AddScene("t", c.scene);
        w.Start("t");
        w.Frames(1);
        Probe::calls.clear();
        // (540, 960) is the middle of the canvas, where objects without a "pos" are centred, so
        // all the controls of a case overlap there. Down and Up queued for one frame count as a
        // complete tap.
        w.E().QueuePointer(engine::PointerPhase::Down, {540, 960});
        w.E().QueuePointer(engine::PointerPhase::Up, {540, 960});
        w.Frames(1);
        std::string pinged;
        for (const auto& call : Probe::calls)
            if (call.find(".Ping") != std::string::npos) pinged = call.substr(0, call.find('.'));
        // An empty string means that no Ping was recorded, which is what the covered cases expect.
        EXPECT_EQ(pinged, c.expectedPing) << c.why;
    }
}

// The visible controls are what a tap reaches: each is reported with its visible part, and a
// tap at the middle of that part reaches it through the engine's own input.
TEST(EngineTaps, VisibleControlsAreWhatATapAtTheirReportedMiddleReaches) {
    struct Case {
        const char* objects;
        std::vector<std::string> visible;  // labels, in drawing order
        const char* why;
    } cases[] = {
        {R"({"name": "Frame", "size": [400, 400], "clip": true, "children": [
             {"name": "B", "pos": [200, 0], "size": [200, 200], "button": {"onClick": ["Frame/B:Probe.Ping"]},
              "components": [{"class": "Probe", "fields": {"label": "b"}}]}]})",
         {"b"}, "half clipped away: the middle of the whole button lies outside the clip"},
        {R"({"name": "B", "pos": [-540, 0], "size": [200, 200], "button": {"onClick": ["B:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "b"}}]})",
         {"b"}, "half off the canvas: the middle of the whole button lies outside it"},
        {R"({"name": "B", "size": [200, 200], "button": {"onClick": ["B:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "b"}}],
             "children": [{"name": "Face", "size": [200, 200], "image": {"color": "#ff0000"}}]})",
         {"b"}, "its own picture on top leads the tap to it"},
        {R"({"name": "B", "size": [200, 200], "button": {"onClick": ["B:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "b"}}]},
            {"name": "Cover", "size": [100, 100], "image": {"color": "#000000"}})",
         {}, "covered at its middle by something that takes taps"},
        {R"({"name": "Low", "size": [400, 400], "button": {"onClick": ["Low:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "low"}}]},
            {"name": "High", "pos": [0, 150], "size": [400, 100], "button": {"onClick": ["High:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "high"}}]})",
         {"low", "high"}, "overlapping, each reached at its own middle"},
        {R"({"name": "Low", "size": [400, 400], "button": {"onClick": ["Low:Probe.Ping"]},
             "components": [{"class": "Probe", "fields": {"label": "low"}}]},
            {"name": "High", "size": [400, 400], "button": {"onClick": ["High:Probe.Ping"], "interactable": false},
             "components": [{"class": "Probe", "fields": {"label": "high"}}]})",
         {}, "a control that is not interactable is not listed and still covers"},
        {R"({"name": "Off", "active": false, "children": [
             {"name": "B", "size": [200, 200], "button": {"onClick": ["Off/B:Probe.Ping"]},
              "components": [{"class": "Probe", "fields": {"label": "b"}}]}]})",
         {}, "under an inactive parent"},
        {R"({"name": "Frame", "pos": [0, 600], "size": [400, 100], "clip": true, "children": [
             {"name": "B", "pos": [0, -400], "size": [200, 200], "button": {"onClick": ["Frame/B:Probe.Ping"]},
              "components": [{"class": "Probe", "fields": {"label": "b"}}]}]})",
         {}, "wholly outside its parent's clip, though on the canvas"},
    };
    for (const auto& c : cases) {
        TestWorld w(Extra);
        w.AddScene("t", std::string(R"({"scene": "t", "objects": [)") + c.objects + "]}");
        w.Start("t");
        w.Frames(1);
        std::vector<std::string> labels;
        for (const auto& vc : w.E().VisibleControls()) {
            auto* probe = vc.control->gameObject().GetComponent<Probe>();
            ASSERT_NE(probe, nullptr) << c.why;
            labels.push_back(probe->label);
            EXPECT_TRUE(engine::kCanvasRect.Contains({vc.rect.x, vc.rect.y})) << c.why << ": reported off the canvas";
            // Asking for the part of a single object has to agree with the list, so the two ways
            // of computing it cannot drift apart.
            const engine::Rect part = w.E().VisiblePartOf(vc.control->gameObject());
            EXPECT_EQ(part.x, vc.rect.x) << c.why;
            EXPECT_EQ(part.w, vc.rect.w) << c.why;
            // Cleared for each control, because in the overlapping case two are tapped in turn and
            // the first one's Ping must not count for the second.
            Probe::calls.clear();
            // The middle of the visible part, not of the whole control. In the first case the clip
            // spans x 340 to 740 and the button 640 to 840, so 640 to 740 shows and the tap goes
            // to 690; the button's own middle, 740, is on the clip's edge.
            const engine::Vec2 mid{vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2};
            w.E().QueuePointer(engine::PointerPhase::Down, mid);
            w.E().QueuePointer(engine::PointerPhase::Up, mid);
            w.Frames(1);
            bool pinged = false;
            for (const auto& call : Probe::calls) pinged = pinged || call.rfind(probe->label + ".Ping", 0) == 0;
            EXPECT_TRUE(pinged) << c.why << ": a tap at the reported middle of " << probe->label << " missed it";
        }
        // Where nothing should be visible the loop body does not run, so this comparison carries
        // the whole case. It also checks the order, lower control first.
        EXPECT_EQ(labels, c.visible) << c.why;
    }
}

}  // namespace

// A component removed from its object (the object and its button stay) no longer answers taps.
TEST(EngineTaps, ATapOnAButtonWhoseTargetWasRemovedDoesNothing) {
    TestWorld w(Extra);
    Probe::calls.clear();
    // The order in onClick matters: DestroyMe comes first, so the Ping bound after it in the same
    // click already meets a destroyed target.
    w.AddScene("t", R"({"scene": "t", "objects": [
        {"name": "Hot", "size": [200, 200], "button": {"onClick": ["Hot:Probe.DestroyMe", "Hot:Probe.Ping"]},
         "components": [{"class": "Probe", "fields": {"label": "hot"}}]}]})");
    w.Start("t");
    w.Frames(1);
    auto tap = [&] {
        w.E().QueuePointer(engine::PointerPhase::Down, {540, 960});
        w.E().QueuePointer(engine::PointerPhase::Up, {540, 960});
        w.Frames(1);
    };
    tap();  // removes the component at the end of this frame; the Ping after it is already refused
    // Makes sure the component is really gone, so that the second tap tests a button without a
    // target and not one about to lose it.
    ASSERT_EQ(w.Find("Hot").GetComponent<Probe>(), nullptr);
    tap();
    for (const auto& call : Probe::calls) EXPECT_EQ(call.find(".Ping"), std::string::npos) << call;
}

namespace {

TEST_F(EngineTest, AnUnknownSceneIsRefusedAndTheSceneStays) {
    // An unknown name does not throw: the request ends in a log line, and the running scene keeps
    // its objects.
    w.E().LoadScene("nowhere");
    w.Frames(1);
    EXPECT_EQ(w.E().SceneName(), "s");
    EXPECT_NE(w.E().Find("A"), nullptr);
    // Guards the back() below, which needs at least one line.
    ASSERT_FALSE(w.LogLines().empty());
    EXPECT_EQ(w.LogLines().back(), "no scene named \"nowhere\" to load; staying in \"s\"");
}

}  // namespace

namespace {

// Roots kept on top: above the scene, also a scene loaded later; a higher layer above a lower
// one whatever the order they came in; within a layer the newest topmost.
TEST(KeepOnTop, LayersThenArrivalDecideTheOrder) {
    TestWorld w;
    w.AddScene("s", R"({"scene": "s", "objects": [{"name": "Scene"}]})");
    w.Start("s");
    // AddRoot receives the new object through a unique_ptr and passes it on to KeepOnTop, which
    // places it by its layer. A higher number lies further up.
    auto add = [&](const char* name, int layer) {
        w.E().KeepOnTop(w.E().AddRoot(std::make_unique<engine::GameObject>(w.E(), name)), layer);
    };
    auto order = [&] {
        std::string names;
        // Roots run from the bottom to the top, so the last name is the topmost. Destroyed roots
        // can still be in the list and are skipped, or an old scene's root could show up beside
        // the new one.
        for (const auto& r : w.E().Roots())
            if (!r->IsDestroyed()) names += (names.empty() ? "" : " ") + r->Name();
        return names;
    };
    add("card", 1);
    add("banner", 0);
    // The card came first but has layer 1, so the banner with layer 0 is placed before it in the
    // list.
    EXPECT_EQ(order(), "Scene banner card") << "a banner after a card goes beneath it";
    add("second banner", 0);
    add("second card", 1);
    EXPECT_EQ(order(), "Scene banner second banner card second card") << "the newest of a layer on top";
    // Loads within the call, so the order is checked without a frame in between. The kept roots
    // must neither disappear nor change places among themselves.
    w.E().LoadSceneNow("s");
    EXPECT_EQ(order(), "Scene banner second banner card second card") << "a new scene goes beneath them all";
}

}  // namespace
