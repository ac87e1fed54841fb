// Content files by relative path: regular files only, each path looked up once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.h"

namespace {

namespace fs = std::filesystem;

TEST(Assets, HasFileAnswersForRegularFilesAndLooksEachPathUpOnce) {
    const fs::path root = fs::temp_directory_path() / ("re-assets-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "art" / "room");
    std::ofstream(root / "art" / "view.png") << "png";
    engine::Assets assets(root);

    EXPECT_TRUE(assets.HasFile("art/view.png"));
    EXPECT_FALSE(assets.HasFile("art/missing.png"));
    EXPECT_FALSE(assets.HasFile("art/room")) << "a folder is not a content file";

    // Content does not change while the game runs: the first answer stands.
    fs::remove(root / "art" / "view.png");
    std::ofstream(root / "art" / "missing.png") << "png";
    EXPECT_TRUE(assets.HasFile("art/view.png"));
    EXPECT_FALSE(assets.HasFile("art/missing.png"));
    EXPECT_TRUE(engine::Assets(root).HasFile("art/missing.png")) << "a new run looks again";
    fs::remove_all(root);
}

}  // namespace
