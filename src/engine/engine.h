// The running world: the loaded scene and the objects kept across loads, the frame, time,
// delayed calls, step routines, tweens, taps and the draw list. One Engine runs at a time and is
// reachable through Engine::Current(), as components need it from static lookups.
//
// A frame, in order: taps dispatched to the topmost interactable control; Start of new
// components; Update; step routines; delayed calls that are due; tweens; destruction and scene
// loads; drawing (the scene, then the GUI pass). Loading before drawing means a scene is first
// shown in the very frame its load was asked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/class_info.h"
#include "engine/draw_list.h"
#include "engine/focus.h"
#include "engine/game_object.h"
#include "engine/platform.h"

namespace engine {

class AdServices;
class Control;
class Dropdown;
class SceneLibrary;

struct Services {
    AudioOutput* audio = nullptr;
    DeviceServices* device = nullptr;
    KeyValueStore* store = nullptr;
    GlyphSource* glyphs = nullptr;
    LogSink* log = nullptr;
    AdServices* ads = nullptr;  // none: no ad ever loads
};

struct FrameTime {
    float deltaTime = 0;  // seconds since the previous frame
    double time = 0;      // game clock, seconds since start
    std::uint64_t frameCount = 0;
};

// A routine the engine resumes once per frame until Step() returns false.
class StepRoutine {
public:
    virtual ~StepRoutine() = default;
    virtual bool Step() = 0;
};

// Keys the engine knows. Tab with Shift is BackTab; H is ShowControls; a gamepad's buttons come
// as the keys they stand for.
enum class Key {
    Escape, F11, Tab, BackTab, Up, Down, Left, Right, Enter, Space, ShowControls,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Other
};
enum class PointerPhase { Down, Move, Up };

class Engine {
public:
    Engine(Services services, const ClassRegistry& classes, SceneLibrary& scenes, Assets& assets);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static Engine* CurrentOrNull();

    // --- scenes and objects
    // Replaces the current scene (objects marked persistent stay) at the end of the frame.
    void LoadScene(std::string name);
    // Loads at once; for starting up, outside a frame.
    void LoadSceneNow(const std::string& name);
    const std::string& SceneName() const { return sceneName_; }
    // Scenes loaded so far: what changed since an earlier look (a reload of the same scene too).
    std::uint64_t SceneLoads() const { return sceneLoads_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // Finds an object by path from the roots ("Room/View/PanelRooms").
    GameObject* Find(std::string_view path) const;
    // Any object with this name, searched depth-first through every loaded scene.
    GameObject* FindByName(std::string_view name) const;
    // A live component of type T on an active object, in any loaded scene.
    template <class T>
    T* FindComponent() const {
        T* found = nullptr;
        VisitComponents([&](Component& c) {
            if (found) return;
            if (auto* t = dynamic_cast<T*>(&c); t && !c.IsDestroyed() && c.gameObject().ActiveInHierarchy())
                found = t;
        });
        return found;
    }
    void DontDestroyOnLoad(GameObject& object);
    // Adds a root object to the current scene (for objects made by code).
    GameObject& AddRoot(std::unique_ptr<GameObject> object);
    // Keeps a root above every scene: it survives scene loads and stays last in draw order (and
    // first for taps), also above the roots of scenes loaded later. For cards of the platform
    // such as ads. A higher layer stays above a lower one (a full-screen card above a banner
    // that finishes loading after it); within a layer the root kept last is topmost.
    void KeepOnTop(GameObject& root, int layer = 0);

    // --- the frame
    void RunFrame(float deltaTime);
    const FrameTime& Time() const { return time_; }
    void QueuePointer(PointerPhase phase, Vec2 canvasPoint);
    void QueueKey(Key key) { queuedKeys_.push_back(key); }
    void QueueScroll(float items) { queuedScroll_ += items; }
    bool KeyDown(Key key) const;
    // Going to the background (true) and returning (false): the pause hooks.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // --- services
    AudioOutput& Audio() const { return *services_.audio; }
    DeviceServices& Device() const { return *services_.device; }
    KeyValueStore& Store() const { return *services_.store; }
    GlyphSource& Glyphs() const { return *services_.glyphs; }
    AdServices* Ads() const { return services_.ads; }
    void Log(LogGroup group, std::string_view line) const;
    Assets& GetAssets() const { return assets_; }
    const ClassRegistry& Classes() const { return classes_; }
    SceneLibrary& Scenes() const { return scenes_; }

    // --- time-based facilities
    void Invoke(Component& target, std::string_view handler, float delay);
    void CancelInvokes(const Component& target);
    // Nothing scheduled: no delayed call, timer, step routine, tween or scene load is waiting.
    bool Idle() const {
        return invokes_.empty() && timers_.empty() && routines_.empty() && tweens_.empty() && pendingScene_.empty();
    }
    // Game time at which the world next changes by itself: the earliest delayed call, timer,
    // tween step that moves a pixel, or asked-for wake-up; the current time while a step routine
    // or scene load runs, and for one frame after a frame that took input, started components
    // or ran delayed calls (what they changed reaches every Update); infinity when nothing is
    // scheduled. What the frames after this one wait for: nothing else asks for frames.
    double NextDue() const;
    // For a component whose look changes at a time it keeps itself (a blinker's flip, a fader's
    // next shade): asks for a frame at that game time. Asked afresh every frame; the earliest
    // ask of the last frame counts.
    void WakeAt(double time) { wakeAt_ = std::min(wakeAt_, time); }
    // Asks for the next frame the display shows: a look that changes every frame.
    void WakeNextFrame() { WakeAt(time_.time); }
    // A delayed call that belongs to no scene object and survives scene loads.
    void After(float delay, std::function<void()> call);
    // Runs the routine's first step at once, then once per frame from the next frame on, for as
    // long as `owner` lives.
    void StartRoutine(Component& owner, std::unique_ptr<StepRoutine> routine);
    // Moves an object's local position to `target` over `duration` seconds, easing out
    // (quadratic). A later move does not cancel an earlier one. Duration 0 moves at once.
    void MoveLocal(GameObject& object, Vec3 target, float duration);

    // --- what is on screen
    const DrawList& Drawn() const { return drawList_; }
    // Fills the draw list again from the scene as it is now: for a change made right after a
    // frame that this frame should already show.
    void Redraw();
    // Whether frames fill the draw list and run the GUI pass. Off only for tools that play the
    // game without showing it (the solver); nothing the game decides depends on drawing.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    void SetScreenSize(Vec2 pixels) { drawList_.screenSize = pixels; }
    struct VisibleControl {
        Control* control;
        Rect rect;  // visible part, in canvas units; a tap at its middle reaches the control
    };
    // Controls a tap could reach now: active, interactable, on the canvas and not covered at
    // the middle of their visible part by something that takes the tap. While a drop-down's
    // list is open, only that drop-down.
    std::vector<VisibleControl> VisibleControls();
    // The control a tap at this point reaches, if any.
    Control* ControlAt(Vec2 canvasPoint);
    // The part of an object inside the canvas and every clip above it; empty when none is, or
    // when it or a parent is inactive.
    Rect VisiblePartOf(const GameObject& object);
    Dropdown* OpenDropdown() const;
    // The keyboard's focus ring, one switch's scanning and the outlines of what takes taps.
    Focus& GetFocus() { return focus_; }
    // Called by a drop-down as it opens its list; the engine asks it from then on.
    void SetOpenDropdown(Dropdown* dropdown);

    // Called by objects and components; not for game code.
    void RegisterComponent(Component& c);
    void UnregisterComponent(Component& c);
    void RequestDestroy(GameObject& o) { destroyObjects_.push_back(&o); }
    void RequestDestroy(Component& c) { destroyComponents_.push_back(&c); }
    void Activate(Component& c);
    void Deactivate(Component& c);

private:
    struct PendingInvoke;
    struct Routine;
    struct Tween;
    struct Timer;

    void VisitComponents(const std::function<void(Component&)>& visit) const;
    void DispatchInput();
    // Each true when it ran anything.
    bool RunStarts();
    void RunUpdates();
    void RunRoutines();
    bool RunInvokes();
    bool RunTimers();
    void RunTweens();
    static double NextVisibleStep(const Tween& t, float visible);
    void ApplyDestruction();
    void ApplySceneLoad();
    void RaiseOnTop();
    void BuildDrawList();
    void Draw();  // the draw list and the GUI pass
    static void DropWhatIsCovered(std::vector<DrawCommand>& scene);
    void RunGui();
    // The topmost object at p that takes taps.
    GameObject* HitTest(Vec2 p);

    Services services_;
    const ClassRegistry& classes_;
    SceneLibrary& scenes_;
    Assets& assets_;
    Engine* previous_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::string sceneName_, pendingScene_;
    std::uint64_t sceneLoads_ = 0;
    std::vector<Component*> behaviours_;
    struct OnTop {
        Ref<GameObject> root;
        int layer;
    };
    std::vector<OnTop> onTop_;  // lowest first
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;

    FrameTime time_;
    std::vector<Key> queuedKeys_, keysDown_;
    struct PointerEvent {
        PointerPhase phase;
        Vec2 point;
    };
    std::vector<PointerEvent> queuedPointer_;
    float queuedScroll_ = 0;
    Ref<Control> pressed_;
    bool paused_ = false;
    bool drawing_ = true;

    std::vector<PendingInvoke> invokes_;
    std::vector<PendingInvoke> dueInvokes_;
    std::uint64_t invokeSeq_ = 0;
    std::vector<Timer> timers_;
    std::vector<Routine> routines_;
    std::vector<Tween> tweens_;
    double wakeAt_;
    bool settling_ = false;  // the last frame changed the world outside the components' Update

    DrawList drawList_;
    Ref<Dropdown> openDropdown_;  // the drop-down whose list was opened last
    Focus focus_{*this};
};

}  // namespace engine
