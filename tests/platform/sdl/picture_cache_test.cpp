// Pictures load when first drawn and give way, least recently used first, past the budget.
#include <gtest/gtest.h>

#include "platform/sdl/desktop.h"
#include "sdl_test_files.h"

namespace {

TEST(PictureCache, HoldsNoMoreThanTheBudgetButKeepsWhatTheFrameShows) {
    std::string error;
    auto desktop = sdl::Desktop::Open({}, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("cache");
    engine::Assets assets(content.Root());
    std::vector<engine::PictureId> views;
    for (int i = 0; i < 10; ++i) {
        content.WritePng("art/view" + std::to_string(i) + ".png", 64, 64, 10, 20, static_cast<Uint8>(i));
        views.push_back(assets.Picture("art/view" + std::to_string(i) + ".png"));
    }
    const std::size_t onePicture = 64 * 64 * 4;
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
}

}  // namespace
