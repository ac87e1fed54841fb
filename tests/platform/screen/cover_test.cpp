#include "platform/screen/cover.h"

#include <gtest/gtest.h>

namespace {

// Each rule the desktop's renderers use, applied to one rectangle: the software renderer
// truncates position and size; OpenGL writes the pixels whose centres are inside (an edge on
// a centre may go either way).
bool SoftwareWrites(const engine::Rect& r, int x, int y) {
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    return x >= x0 && x < x0 + static_cast<int>(r.w) && y >= y0 && y < y0 + static_cast<int>(r.h);
}
bool CentreSurelyIn(const engine::Rect& r, int x, int y) {
    return x + 0.5f > r.x && x + 0.5f < r.x + r.w && y + 0.5f > r.y && y + 0.5f < r.y + r.h;
}
bool CentreMayBeIn(const engine::Rect& r, int x, int y) {
    return x + 0.5f >= r.x && x + 0.5f <= r.x + r.w && y + 0.5f >= r.y && y + 0.5f <= r.y + r.h;
}
bool In(const screen::PixelBox& b, int x, int y) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; }

TEST(Cover, SurelyWrittenIsWrittenByEveryRuleAndMayWriteHoldsWhatAnyRuleWrites) {
    const engine::Rect cases[] = {
        {0, 0, 540, 540},              // whole pixels
        {0.015625f, 130.015625f, 540, 540},  // the on-screen nudge
        {0.5f, 0.5f, 10, 10},          // edges on the centres
        {0.6f, 0.6f, 10.6f, 10.6f},    // truncation loses a pixel the centres keep
        {3.9f, 2.2f, 0.3f, 5.7f},      // thinner than a pixel
        {-0.9f, -2.5f, 11.8f, 4.0f},   // left of zero: truncation rounds up
        {-10.25f, 5.75f, 3.5f, 3.5f},
    };
    for (const engine::Rect& r : cases) {
        const screen::PixelBox sure = screen::SurelyWritten(r), may = screen::MayWrite(r);
        for (int y = -15; y < 560; ++y)
            for (int x = -15; x < 560; ++x) {
                if (In(sure, x, y)) {
                    EXPECT_TRUE(SoftwareWrites(r, x, y) && CentreSurelyIn(r, x, y))
                        << "(" << x << ", " << y << ") counted as written in " << r.x << " " << r.y << " " << r.w << " " << r.h;
                }
                if (SoftwareWrites(r, x, y) || CentreMayBeIn(r, x, y)) {
                    EXPECT_TRUE(In(may, x, y)) << "(" << x << ", " << y << ") may be written in " << r.x << " " << r.y << " " << r.w
                                               << " " << r.h;
                }
            }
    }
    // An inner rectangle's pixels stay within what the outer one may write: a picture drawn
    // only in part (its transparent margins cut) is no larger than its whole.
    const engine::Rect outer{0.6f, 0.6f, 10.6f, 10.6f}, inner{1.0f, 1.0f, 10.0f, 10.0f};
    EXPECT_TRUE(screen::MayWrite(inner).In(screen::MayWrite(outer)));
    EXPECT_TRUE(SoftwareWrites(inner, 10, 10)) << "the case shows the fault it guards against";
    EXPECT_FALSE(In(screen::SurelyWritten(outer), 10, 10));
    // Whole pixels: both boxes are the rectangle itself.
    const screen::PixelBox whole{0, 0, 540, 540};
    EXPECT_TRUE(screen::SurelyWritten({0, 0, 540, 540}).In(whole) && whole.In(screen::SurelyWritten({0, 0, 540, 540})));
    EXPECT_TRUE(screen::MayWrite({0, 0, 540, 540}).In(whole) && whole.In(screen::MayWrite({0, 0, 540, 540})));
}

}  // namespace
