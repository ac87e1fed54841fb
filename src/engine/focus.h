// The way through the controls on screen without pointing: keys (and a gamepad's buttons, which
// the back ends turn into keys) move a focus ring through the visible controls in reading
// order, or by direction, and tap the focused one; one switch lets the ring step by itself and
// taps with any press. A tap that the focus makes is the tap a finger would make at the middle
// of the control, so no handler can tell them apart.
//
// It also outlines every control on screen for a moment ("show what I can touch"). The ring
// and the outlines are ordinary solid draw commands at the end of the scene's list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"
#include "engine/life.h"
#include "engine/math.h"

namespace engine {

class Control;
class Dropdown;
class Engine;
enum class Key;

// The keys by the names scripts and the web page give them: escape (and back), tab, shift-tab,
// up, down, left, right, enter, space, h, 0 to 9.
std::optional<Key> KeyNamed(std::string_view name);
std::string KeyNames();

class Focus {
public:
    static constexpr float kOutlineSeconds = 1.5f;
    static constexpr float kLongPressSeconds = 0.6f;
    static constexpr float kDefaultScanSeconds = 1.2f;

    explicit Focus(Engine& engine) : engine_(engine) {}

    // Something the focus can land on: a control on screen, or one option of an open drop-down.
    struct Target {
        Control* control = nullptr;
        Rect rect;        // canvas units; a tap at its middle reaches the control
        int option = -1;  // the option's index, for an open drop-down's list
    };
    // What is on screen now, in reading order (top to bottom, left to right).
    std::vector<Target> Targets();
    // The focused target, when the ring shows.
    const Target* Current() const { return shown_ && current_.control ? &current_ : nullptr; }
    bool RingShown() const { return shown_; }

    // A new scene: the focus starts again from its first control (the ring stays as it was).
    void Forget() {
        current_ = {};
        watched_ = {};
    }
    // A key press. False when the focus has nothing to do with the key (the game may read it).
    bool OnKey(Key key);
    // A pointer press or release at a canvas point. False when the pointer goes on to the
    // controls as usual; true when the focus took it (one switch: any tap taps the focus).
    bool OnPointer(bool down, bool up, Vec2 point, bool onControl);
    // Per frame, after input: the switch's steps, the long press, the outlines' end.
    void Update(double now);
    // Appends the ring and the outlines to the scene's draw list.
    void Draw(std::vector<DrawCommand>& scene);
    // Game time at which the focus next changes by itself (infinity: never).
    double NextChange() const;

    // Outlines every control on screen for kOutlineSeconds.
    void ShowControls();
    bool ShowingControls() const { return outlineUntil_ > now_; }

    // One switch: the ring steps every `seconds` (0 turns scanning off).
    void SetScan(float seconds);
    float ScanSeconds() const { return scanSeconds_; }

private:
    void Move(int step);
    void MoveBy(Vec2 direction);
    void Activate();
    void FocusOn(const Target& t);
    // Finds the focused control among `targets` again (it may have moved or gone with a view).
    bool Resolve(const std::vector<Target>& targets);

    Engine& engine_;
    Target current_;
    Ref<Control> watched_;  // current_.control, watched: it may be destroyed between frames
    bool shown_ = false;
    double now_ = 0;
    double outlineUntil_ = -1;
    bool holding_ = false;
    double holdSince_ = 0;
    Vec2 holdAt_;
    float scanSeconds_ = 0;
    double scanNext_ = 0;
};

}  // namespace engine
