// Keys and gamepad events become the engine's keys: the names a player presses, Shift+Tab as
// back-tab, the keypad's digits as the row's, and a gamepad's d-pad, buttons and stick (a lean
// is one key until the stick comes back).
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/key_input.h"

namespace {

using engine::Key;

// Hand-made SDL events go straight into the translation code, so no window or real gamepad is
// needed. Keyboard events pass through a free function that looks at one event at a time, while
// gamepad events go through an object that remembers how the stick leans, so there the order of
// the events matters. A key or button without a use comes back as an empty optional.
SDL_KeyboardEvent KeyEvent(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.keysym.sym = sym;
    e.keysym.mod = mod;
    return e;
}

TEST(KeyInput, KeyboardKeysByWhatTheyDo) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        std::optional<Key> key;
        const char* why;
    } cases[] = {
        {SDLK_TAB, KMOD_NONE, Key::Tab, "Tab goes forward"},
        {SDLK_TAB, KMOD_LSHIFT, Key::BackTab, "Shift+Tab goes back"},
        {SDLK_RETURN, KMOD_NONE, Key::Enter, "Enter taps"},
        {SDLK_KP_ENTER, KMOD_NONE, Key::Enter, "so does the keypad's Enter"},
        {SDLK_SPACE, KMOD_NONE, Key::Space, "Space taps"},
        {SDLK_h, KMOD_NONE, Key::ShowControls, "H shows what can be touched"},
        {SDLK_1, KMOD_NONE, Key::Digit1, "1 is slot 1"},
        {SDLK_0, KMOD_NONE, Key::Digit0, "0 is slot 10"},
        {SDLK_KP_7, KMOD_NONE, Key::Digit7, "the keypad's digits are the row's"},
        {SDLK_KP_0, KMOD_NONE, Key::Digit0, "the keypad's 0 too"},
        {SDLK_LEFT, KMOD_NONE, Key::Left, "an arrow"},
        {SDLK_ESCAPE, KMOD_NONE, Key::Escape, "Escape"},
        {SDLK_AC_BACK, KMOD_NONE, Key::Escape, "a phone's back key is Escape"},
        {SDLK_F5, KMOD_NONE, std::nullopt, "a key the game does not use"},
    };
    // The whole optional is compared, so F5 passes only if it gives no key at all, and Tab shows
    // that the modifier counts: the same key code gives Tab or BackTab.
    for (const auto& c : cases) EXPECT_EQ(sdl::TranslateKey(KeyEvent(c.sym, c.mod)), c.key) << c.why;
}

TEST(KeyInput, AGamepadMovesTapsAndGoesBack) {
    sdl::Gamepads pads;
    auto button = [&](Uint8 b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = b;
        return pads.Translate(e);
    };
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Key::Down);
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_A), Key::Enter);
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_B), Key::Escape);
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_X), Key::ShowControls);
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt);

    // All the leans go to the same pads object. On the X axis 30000 gives Right, then 20000, 12000
    // and 1000 give nothing, and only after that return to the middle does 30000 give Right again.
    auto stick = [&](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return pads.Translate(e);
    };
    EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), Key::Right) << "a lean right";
    EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, 20000), std::nullopt) << "still leaning: no second key";
    EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, 12000), std::nullopt) << "between the marks: still the same lean";
    EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, 1000), std::nullopt) << "back in the middle";
    EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), Key::Right) << "a new lean is a new key";
    // X is still at 30000 here, so a lean on one axis does not block a key from the other. SDL
    // counts Y downwards, which makes a negative value Up.
    EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTY, -30000), Key::Up);
}

}  // namespace
