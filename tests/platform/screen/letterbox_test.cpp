#include "platform/screen/letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(Letterbox, CanvasFitsAndCentresInAnyWindow) {
    struct Case {
        float w, h, scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {540, 960, 0.5f, 0, 0},        // the default window: exact fit
        {1080, 1920, 1, 0, 0},
        {1920, 1080, 0.5625f, 656.25f, 0},  // landscape: bars left and right
        {540, 1200, 0.5f, 0, 120},     // taller: bars above and below
        {1000, 960, 0.5f, 230, 0},
    };
    for (const auto& c : cases) {
        auto box = screen::Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.w << "x" << c.h;
        // Pixels and canvas units map back and forth.
        engine::Vec2 p = box.ToCanvas(box.ToPixels(engine::Vec2{123, 1456}));
        EXPECT_NEAR(p.x, 123, 1e-3);
        EXPECT_NEAR(p.y, 1456, 1e-3);
    }
}

}  // namespace
