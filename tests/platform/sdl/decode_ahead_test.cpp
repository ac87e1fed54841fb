// Pictures decoded ahead on another thread: their first drawing takes the decoded pixels, and
// what does not decode is read again then, so the fault is reported as usual.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/desktop.h"
#include "sdl_test_files.h"

namespace {

TEST(DecodeAhead, FirstLoadTakesTheDecodedPicturesAndBrokenFilesAreReportedAtDrawing) {
    std::string error;
    sdl::DesktopOptions options;
    options.keepLog = true;
    auto desktop = sdl::Desktop::Open(options, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("ahead");
    content.WritePng("art/logo.png", 16, 8, 255, 255, 255);
    content.Write("art/broken.png", "not a picture");
    engine::Assets assets(content.Root());
    const auto logo = assets.Picture("art/logo.png"), broken = assets.Picture("art/broken.png");

    sdl::PictureCache cache(desktop->GetWindow().Renderer(), desktop->Log());
    cache.Reset(assets);
    cache.Adopt(sdl::DecodeAhead({assets.Resolve("art/logo.png").string(), assets.Resolve("art/broken.png").string()}));
    cache.Adopt(sdl::DecodeAhead({}));  // a second batch waits for the first, which stays usable
    std::filesystem::remove(content.Path("art/logo.png"));

    EXPECT_NE(cache.Get(logo), nullptr) << "the decoded pixels serve although the file is gone";
    EXPECT_EQ(cache.BytesHeld(), 16u * 8 * 4);
    EXPECT_EQ(cache.Get(broken), nullptr);
    EXPECT_EQ(cache.Get(broken), nullptr);
    int reports = 0;
    for (const auto& line : desktop->Log().Lines()) reports += line.find("broken.png") != std::string::npos;
    EXPECT_EQ(reports, 1) << "the broken file is reported once, when it is first drawn";

    // A new game forgets what the old one decoded ahead.
    content.Write("art/logo.png", "");
    cache.Reset(assets);
    cache.Adopt(sdl::DecodeAhead({assets.Resolve("art/logo.png").string()}));
    cache.Reset(assets);
    EXPECT_EQ(cache.Get(logo), nullptr) << "an empty file on the disk is what remains";
}

// Decoded pictures and textures share one budget: decoding ahead stops at it, and what was
// decoded ahead and is not drawn gives way as soon as the textures need the room.
TEST(DecodeAhead, PicturesDecodedAheadShareTheBudgetAndThoseNotDrawnAreFreed) {
    std::string error;
    auto desktop = sdl::Desktop::Open({}, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("ahead-budget");
    std::vector<engine::PictureId> views;
    std::vector<std::string> paths;
    engine::Assets assets(content.Root());
    for (int i = 0; i < 6; ++i) {
        const std::string file = "art/view" + std::to_string(i) + ".png";
        content.WritePng(file, 64, 64, 10, 20, static_cast<Uint8>(i));
        views.push_back(assets.Picture(file));
        paths.push_back(assets.Resolve(file).string());
    }
    const std::size_t onePicture = 64 * 64 * 4;
    sdl::PictureCache cache(desktop->GetWindow().Renderer(), desktop->Log(), 3 * onePicture);
    cache.Reset(assets);

    cache.Adopt(sdl::DecodeAhead(paths, 2 * onePicture + onePicture / 2));
    ASSERT_NE(cache.Get(views[0]), nullptr);  // waits for the decoding
    EXPECT_EQ(cache.DecodedHeld(), 1u) << "two fit the decoding budget; the first is a texture now";
    EXPECT_EQ(cache.BytesHeld(), 2 * onePicture) << "the texture and the picture decoded ahead, counted together";
    cache.Trim();
    EXPECT_EQ(cache.DecodedHeld(), 1u) << "within the budget, the picture decoded ahead stays";

    // The next frames show other views: the undrawn picture goes before any texture does.
    cache.NextFrame();
    cache.Get(views[2]);
    cache.Get(views[3]);
    cache.Trim();
    EXPECT_EQ(cache.DecodedHeld(), 0u);
    EXPECT_EQ(cache.TexturesHeld(), 3u);
    EXPECT_LE(cache.BytesHeld(), 3 * onePicture);
    const auto loads = cache.Loads();
    cache.NextFrame();
    EXPECT_NE(cache.Get(views[1]), nullptr) << "a picture freed undrawn loads from its file";
    EXPECT_EQ(cache.Loads(), loads + 1);
}

}  // namespace
