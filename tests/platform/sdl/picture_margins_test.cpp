// A piece drawn over a whole view is mostly transparent: the cache keeps only the part with
// ink, and the piece still lands exactly where the whole picture would, filled or turned.
#include <gtest/gtest.h>

#include "platform/sdl/desktop.h"
#include "sdl_test_shot.h"

namespace {

TEST(PictureMargins, CacheKeepsTheInkedPartAndSaysWhereItLies) {
    std::string error;
    auto desktop = sdl::Desktop::Open({}, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("margins");
    content.WritePngWithBlock("art/piece.png", 100, 100, {30, 40, 10, 20}, 255, 0, 0);
    content.WritePngWithBlock("art/mostly.png", 100, 100, {0, 0, 90, 100}, 255, 0, 0);
    content.WriteOpaquePng("art/view.png", 100, 100, 0, 0, 255);
    engine::Assets assets(content.Root());
    sdl::PictureCache cache(desktop->GetWindow().Renderer(), desktop->Log());
    cache.Reset(assets);

    struct Case {
        const char* file;
        SDL_FRect part;
        std::size_t bytes;
        const char* what;
    } cases[] = {
        {"art/piece.png", {0.3f, 0.4f, 0.1f, 0.2f}, 10 * 20 * 4, "a small block: only the block is kept"},
        {"art/mostly.png", {0, 0, 1, 1}, 100 * 100 * 4, "little margin: kept whole"},
        {"art/view.png", {0, 0, 1, 1}, 100 * 100 * 4, "no alpha: kept whole"},
    };
    std::size_t held = 0;
    for (const auto& c : cases) {
        SDL_FRect part{-1, -1, -1, -1};
        ASSERT_NE(cache.Get(assets.Picture(c.file), &part), nullptr) << c.what;
        EXPECT_FLOAT_EQ(part.x, c.part.x) << c.what;
        EXPECT_FLOAT_EQ(part.y, c.part.y) << c.what;
        EXPECT_FLOAT_EQ(part.w, c.part.w) << c.what;
        EXPECT_FLOAT_EQ(part.h, c.part.h) << c.what;
        held += c.bytes;
        EXPECT_EQ(cache.BytesHeld(), held) << c.what;
    }
    SDL_FRect again{};
    cache.Get(assets.Picture("art/piece.png"), &again);
    EXPECT_FLOAT_EQ(again.x, 0.3f) << "a cached picture tells its part too";
}

// Three copies of a 1000 x 1000 piece whose ink is the block x 300-399, y 400-599 (canvas
// units, at scale 1): whole at the top left, filled to 0.35 below it; and a 400 x 400 copy
// centred at (750, 1200) turned 90 degrees, which brings its block to x 710-790, y 1240-1280.
constexpr const char* kScene = R"({
  "scene": "splash",
  "objects": [
    {"name": "Ground", "size": [1080, 1920], "image": {"color": "#000000", "raycast": false}},
    {"name": "Whole", "pos": [-40, -460], "size": [1000, 1000], "image": {"picture": "art/piece.png"}},
    {"name": "Filled", "pos": [-40, 540], "size": [1000, 1000], "image": {"picture": "art/piece.png", "fill": 0.35}},
    {"name": "Turned", "pos": [210, 240], "size": [400, 400], "rotation": 90, "image": {"picture": "art/piece.png"}}
  ]
})";

TEST(PictureMargins, TheKeptPartIsDrawnWhereItLiesInTheWholePicture) {
    sdltest::ContentFolder content("margins-shot");
    content.WritePngWithBlock("art/piece.png", 100, 100, {30, 40, 10, 20}, 0, 255, 0);
    content.Write("scenes/splash.json", kScene);
    std::string error;
    const std::string shot = sdltest::ShotOfFirstFrames(content, error);
    ASSERT_FALSE(shot.empty()) << error;
    sdltest::Picture p(shot);
    ASSERT_TRUE(p.Loaded());
    // Whole spans canvas x 0-1000, y 0-1000; Filled the same x, y 1000-2000 (cut at 1920).
    struct Case {
        int x, y;
        bool green;
        const char* what;
    } cases[] = {
        {350, 500, true, "inside the block"},
        {305, 405, true, "near the block's top left corner"},
        {395, 595, true, "near the block's bottom right corner"},
        {290, 500, false, "left of the block"},
        {410, 500, false, "right of the block"},
        {350, 390, false, "above the block"},
        {350, 610, false, "below the block"},
        {320, 1500, true, "filled to 0.35: the block's left half shows"},
        {380, 1500, false, "filled to 0.35: its right half does not"},
        {750, 1260, true, "turned: the block where the turn takes it"},
        {690, 1200, false, "turned: not where the block lay before turning"},
    };
    for (const auto& c : cases) {
        sdltest::Rgba got = p.At(c.x, c.y);
        EXPECT_EQ(got.g > 200, c.green) << c.what << " (" << c.x << ", " << c.y << "): g " << got.g;
        EXPECT_LT(got.r, 30) << c.what;
    }
}

}  // namespace
