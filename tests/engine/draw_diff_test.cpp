// What a back end redraws between two frames: the draw commands that changed, matched in order,
// and the rectangles of output pixels they reach.
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw_diff.h"
#include "platform/screen/damage.h"

namespace {

engine::DrawCommand Solid(float x, float y, float w, float h, float alpha = 1) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Solid;
    c.dst = {x, y, w, h};
    c.tint = {1, 1, 1, alpha};
    return c;
}

const engine::DrawCommand kView = Solid(0, 0, 1080, 1920);
const engine::DrawCommand kDot = Solid(900, 100, 40, 40);
const engine::DrawCommand kDotOff = Solid(900, 100, 40, 40, 0.5f);
const engine::DrawCommand kPanel = Solid(100, 1000, 400, 200);

engine::DrawList List(std::vector<engine::DrawCommand> scene, std::vector<engine::DrawCommand> gui = {}) {
    engine::DrawList l;
    l.scene = std::move(scene);
    l.gui = std::move(gui);
    return l;
}

TEST(DrawDiff, MatchesCommandsInOrder) {
    struct Case {
        const char* why;
        engine::DrawList before, after;
        std::vector<std::size_t> removed, added;
    } cases[] = {
        {"equal lists: nothing changed", List({kView, kDot}), List({kView, kDot}), {}, {}},
        {"a blinking dot: only the dot", List({kView, kDot, kPanel}), List({kView, kDotOff, kPanel}), {1}, {1}},
        {"a command put in: only it", List({kView, kPanel}), List({kView, kDot, kPanel}), {}, {1}},
        {"a command taken out: only it", List({kView, kDot, kPanel}), List({kView, kPanel}), {1}, {}},
        {"two swapped: one of them moved, drawn again on both sides", List({kView, kDot, kPanel}),
         List({kView, kPanel, kDot}), {1}, {2}},
        {"a scene command becomes a GUI one: order counts across both", List({kView, kDot}), List({kView}, {kDot}), {}, {}},
        {"from nothing: everything is new", List({}), List({kView, kDot}), {}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        engine::DrawDiff diff;
        engine::DiffDrawLists(c.before, c.after, diff);
        EXPECT_EQ(diff.removed, c.removed);
        EXPECT_EQ(diff.added, c.added);
        EXPECT_TRUE(diff.relabelled.empty());
    }
}

TEST(DamageTracker, RedrawsWhatChangedInWholeOutputPixels) {
    // A 540 x 960 window: the canvas at half size.
    const engine::Vec2 output{540, 960};
    const screen::Letterbox canvas = screen::Letterbox::Fit(output.x, output.y);
    screen::DamageTracker damage;
    auto changes = [&](const engine::DrawList& l) { return damage.Changes(l, output, canvas, screen::Letterbox{}); };

    auto first = changes(List({kView, kDot, kPanel}));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (engine::Rect{0, 0, 540, 960})) << "the first frame is whole";
    EXPECT_TRUE(damage.Whole());

    auto blink = changes(List({kView, kDotOff, kPanel}));
    ASSERT_EQ(blink.size(), 1u) << "the dot before and after is one place";
    EXPECT_EQ(blink[0], (engine::Rect{449, 49, 22, 22})) << "the dot's 20 x 20 pixels and one around";
    EXPECT_FALSE(damage.Whole());

    EXPECT_TRUE(changes(List({kView, kDotOff, kPanel})).empty()) << "nothing changed";

    auto two = changes(List({kView, kDot, Solid(100, 1000, 400, 220)}));
    ASSERT_EQ(two.size(), 2u) << "the dot and the panel are far apart";

    auto moved = changes(List({kView, Solid(-100, 100, 40, 40), Solid(100, 1000, 400, 220)}));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], (engine::Rect{449, 49, 22, 22})) << "off the canvas nothing is drawn: only where it was";

    damage.Forget();
    EXPECT_EQ(changes(List({kView})).size(), 1u);
    EXPECT_TRUE(damage.Whole()) << "after Forget the frame is whole";

    auto resized = damage.Changes(List({kView}), {600, 960}, screen::Letterbox::Fit(600, 960), screen::Letterbox{});
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0], (engine::Rect{0, 0, 600, 960})) << "a new output size is drawn whole";
}

}  // namespace
