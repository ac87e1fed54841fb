/*
 * Builds SDL mouse and finger events by hand and feeds them one at a time to a pointer translator,
 * checking the phase and canvas position that come back, or that nothing does. No window or event
 * queue takes part. The translator remembers a press between calls, so the order of the calls
 * inside a test matters: a move or release counts only after an accepted press. Each test gets a
 * fresh translator with the same geometry.
 */
#include <gtest/gtest.h>

#include "platform/sdl/pointer_input.h"

namespace {

using engine::PointerPhase;

// Mouse positions are in window points. SDL sets `which` to SDL_TOUCH_MOUSEID on mouse events it
// makes from touches, so the default 0 stands for a real mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not points as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class PointerTranslatorTest : public ::testing::Test {
protected:
    // A landscape window of 960 x 540 points on a screen of two pixels per point: the canvas
    // is 607.5 pixels wide in the middle of 1920.
    void SetUp() override { t.SetGeometry(screen::Letterbox::Fit(1920, 1080), {2, 2}, {1920, 1080}); }
    sdl::PointerTranslator t;
};

TEST_F(PointerTranslatorTest, MouseClickMapsThroughHighDpiAndLetterbox) {
    // The canvas centre is at pixel (960, 540), point (480, 270).
    auto down = t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 270));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->phase, PointerPhase::Down);
    EXPECT_NEAR(down->canvas.x, 540, 0.01);
    EXPECT_NEAR(down->canvas.y, 960, 0.01);
    // Point (400, 0) is pixel (800, 0), inside the canvas, whose left edge is at (1920 - 607.5) /
    // 2 = 656.25.
    auto move = t.Translate(MouseMotion(400, 0));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->phase, PointerPhase::Move);
    EXPECT_NEAR(move->canvas.y, 0, 0.01);
    auto up = t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 400, 0));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->phase, PointerPhase::Up);
    EXPECT_NEAR(up->canvas.x, (800 - 656.25) / 0.5625, 0.01);
    EXPECT_FALSE(t.Translate(MouseMotion(410, 10))) << "no button held";
}

TEST_F(PointerTranslatorTest, PressInTheBarsIsNoPress) {
    // Point 100 is pixel 200, left of the canvas edge at 656.25. The press is refused, so its
    // release must yield nothing either.
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 270)));
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 100, 270)));
    // 0.95 of 1920 is pixel 1824, beyond the canvas's right edge at 1263.75.
    EXPECT_FALSE(t.Translate(Finger(SDL_FINGERDOWN, 1, 0.95f, 0.5f)));
}

TEST_F(PointerTranslatorTest, TouchComesOnceAndOneFingerAtATime) {
    // A quarter of the height is pixel 270, and 270 / 0.5625 gives canvas y 480.
    auto down = t.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->canvas.x, 540, 0.01);
    EXPECT_NEAR(down->canvas.y, 480, 0.01);
    // SDL's mouse copy of the same touch, a second finger and a mouse press are ignored.
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 135, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(t.Translate(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)));
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 135)));
    // Lifting the ignored finger must not end the press that finger 7 still holds.
    EXPECT_FALSE(t.Translate(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f)));
    auto up = t.Translate(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->phase, PointerPhase::Up);
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 480, 135, SDL_TOUCH_MOUSEID)));
}

TEST_F(PointerTranslatorTest, OnlyTheLeftButtonTaps) {
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 270, 0, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 480, 270, 0, SDL_BUTTON_RIGHT)));
}

}  // namespace
