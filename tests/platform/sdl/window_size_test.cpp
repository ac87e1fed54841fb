#include <gtest/gtest.h>

#include "platform/sdl/window_size.h"

namespace {

TEST(WindowSize, OpensWhollyOnScreenInItsOwnShape) {
    struct Case {
        int usableW, usableH;
        int width, height;
    };
    const Case cases[] = {
        {1920, 1040, 540, 960},  // a desktop with room: the size asked for
        {1280, 1024, 540, 960},  // 1024 high: still fits below a title bar
        {1366, 728, 382, 680},   // a laptop with a panel: 680 = 728 less the frame, 9:16 kept
        {1280, 720, 378, 672},
        {0, 0, 540, 960},        // the screen is unknown
        {-1, 800, 540, 960},
    };
    for (const auto& c : cases) {
        sdl::WindowSize s = sdl::FitOnScreen({540, 960}, c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.width) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(s.height, c.height) << c.usableW << "x" << c.usableH;
    }
}

TEST(WindowSize, NarrowScreenLimitsByWidth) {
    sdl::WindowSize s = sdl::FitOnScreen({540, 960}, 400, 2000);
    EXPECT_EQ(s.width, 388);
    EXPECT_EQ(s.height, 689);
}

}  // namespace
