// Keys and gamepads become the engine's keys: Tab (Shift+Tab), the arrows, Enter, Space, H,
// the digits, Escape (and a phone's back key). A game controller's d-pad and left stick are
// the arrows, A (and Start) taps, B is the back key, X shows what can be touched.
#pragma once

#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/engine.h"

namespace sdl {

std::optional<engine::Key> TranslateKey(const SDL_KeyboardEvent& key);

class Gamepads {
public:
    // Opens the game-controller subsystem; without it, no gamepad is read.
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // The key an event of a game controller stands for, if any (controllers come and go here too).
    std::optional<engine::Key> Translate(const SDL_Event& event);

private:
    bool ready_ = false;
    std::vector<SDL_GameController*> open_;
    // Which way the left stick leans (-1, 0, 1 per axis), so a lean is one key, not one per event.
    int leanX_ = 0, leanY_ = 0;
};

}  // namespace sdl
