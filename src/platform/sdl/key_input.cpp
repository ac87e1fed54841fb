/*
 * Turns SDL keyboard and game controller events into the engine's keys, or nullopt where an event
 * stands for none. Keyboard events are mapped without any state. Controller events go through one
 * object that opens pads as SDL announces them, closes them as they leave or when it is destroyed,
 * and remembers the left stick's lean between events. Device events must reach Translate too,
 * since a pad has to be opened before its buttons are read.
 */
#include "platform/sdl/key_input.h"

#include <algorithm>

namespace sdl {

std::optional<engine::Key> TranslateKey(const SDL_KeyboardEvent& e) {
    using engine::Key;
    const SDL_Keycode sym = e.keysym.sym;
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (sym - SDLK_0));
    // The keypad's 1 to 9 have consecutive keycodes but its 0 comes after the 9, so 0 has a case
    // of its own below. Keypad 3 gives Digit1 + 2, which needs the engine's digit keys to be
    // consecutive.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Digit1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_TAB: return (e.keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_h: return Key::ShowControls;
        case SDLK_KP_0: return Key::Digit0;
        default: return std::nullopt;
    }
}

Gamepads::Gamepads() { ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

Gamepads::~Gamepads() {
    for (auto* c : open_) SDL_GameControllerClose(c);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<engine::Key> Gamepads::Translate(const SDL_Event& e) {
    using engine::Key;
    if (!ready_) return std::nullopt;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (auto* c = SDL_GameControllerOpen(e.cdevice.which)) open_.push_back(c);
            return std::nullopt;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal event carries the joystick's instance id, where the added event carries a
            // device index, so the pad is found by asking the open controllers for their ids.
            // Closing it as it leaves the list keeps the destructor from closing it twice.
            std::erase_if(open_, [&](SDL_GameController* c) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
                SDL_GameControllerClose(c);
                return true;
            });
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
                case SDL_CONTROLLER_BUTTON_A:
                case SDL_CONTROLLER_BUTTON_START: return Key::Enter;
                case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
                case SDL_CONTROLLER_BUTTON_X: return Key::ShowControls;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::BackTab;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::Tab;
                default: return std::nullopt;
            }
        case SDL_CONTROLLERAXISMOTION: {
            // Half-way over is a lean; back under a quarter lets go, so a shaky thumb is one key.
            const int v = e.caxis.value;
            auto lean = [&](int& held, Key less, Key more) -> std::optional<Key> {
                // With 1 held, 10000 keeps the lean and 8000 lets go without a key, after which
                // 17000 gives a key again. A jump from 17000 to -17000 gives the opposite key at
                // once.
                int now = v > 16384 ? 1 : (v < -16384 ? -1 : (std::abs(v) < 8192 ? 0 : held));
                if (now == held) return std::nullopt;
                held = now;
                if (now == 0) return std::nullopt;
                return now < 0 ? less : more;
            };
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) return lean(leanX_, Key::Left, Key::Right);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) return lean(leanY_, Key::Up, Key::Down);
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

}  // namespace sdl
