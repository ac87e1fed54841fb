// Pictures load when first drawn and give way, least recently used first, past the budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sdl/desktop.h"
#include "sdl_test_files.h"

namespace {

const std::filesystem::path kContent = ROOMESCAPE_CONTENT_DIR;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game ships WebP; the room made before a picture loads is read from either kind's header.
class PictureCacheOfKind : public testing::TestWithParam<std::string> {};

TEST_P(PictureCacheOfKind, HoldsNoMoreThanTheBudgetButKeepsWhatTheFrameShows) {
    std::string error;
    auto desktop = sdl::Desktop::Open({}, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("cache");
    engine::Assets assets(content.Root());
    std::vector<engine::PictureId> views;
    const std::string webp = ReadFile(kContent / "art/room/ui/slot_cover.webp");  // 136 x 136, opaque
    const bool png = GetParam() == "png";
    const int side = png ? 64 : 136;
    if (!png) {
        ASSERT_FALSE(webp.empty());
    }
    for (int i = 0; i < 10; ++i) {
        const std::string file = "art/view" + std::to_string(i) + "." + GetParam();
        if (png)
            content.WritePng(file, side, side, 10, 20, static_cast<Uint8>(i));
        else
            content.Write(file, webp);
        views.push_back(assets.Picture(file));
    }
    const std::size_t onePicture = static_cast<std::size_t>(side) * side * 4;
    sdl::PictureCache cache(desktop->GetWindow().Renderer(), desktop->Log(), 3 * onePicture);
    cache.Reset(assets);

    // One view per frame, as a player walks round the room.
    for (auto view : views) {
        cache.NextFrame();
        ASSERT_NE(cache.Get(view), nullptr);
        EXPECT_LE(cache.BytesHeld(), 3 * onePicture) << "room is made as a picture loads, not after the frame";
        cache.Trim();
        EXPECT_LE(cache.BytesHeld(), 3 * onePicture);
    }
    EXPECT_EQ(cache.Loads(), 10u);
    EXPECT_EQ(cache.TexturesHeld(), 3u);

    // The most recent views are still there; the first has gone and loads again.
    cache.NextFrame();
    cache.Get(views[9]);
    cache.Get(views[8]);
    EXPECT_EQ(cache.Loads(), 10u);
    cache.Get(views[0]);
    EXPECT_EQ(cache.Loads(), 11u);
    cache.Trim();

    // A frame that shows more than the budget keeps all of it until it is over.
    cache.NextFrame();
    for (int i = 0; i < 5; ++i) cache.Get(views[static_cast<size_t>(i)]);
    cache.Trim();
    EXPECT_EQ(cache.TexturesHeld(), 5u);
    cache.NextFrame();
    cache.Get(views[4]);
    cache.Trim();
    EXPECT_EQ(cache.TexturesHeld(), 3u);
    EXPECT_NE(cache.Get(views[4]), nullptr);

    // Ids the assets do not know draw nothing.
    EXPECT_EQ(cache.Get(engine::PictureId{}), nullptr);
    EXPECT_EQ(cache.Get(engine::PictureId{99}), nullptr);

    // A new game keeps nothing of the last one.
    cache.Reset(assets);
    EXPECT_EQ(cache.TexturesHeld(), 0u);
    EXPECT_EQ(cache.BytesHeld(), 0u);
    EXPECT_NE(cache.Get(views[4]), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, PictureCacheOfKind, testing::Values("png", "webp"));

}  // namespace
