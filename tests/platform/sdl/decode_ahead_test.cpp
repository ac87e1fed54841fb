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

}  // namespace
