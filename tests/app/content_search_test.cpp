// Where the game finds its content: a folder named on the command line alone, else the installed
// copy beside the program, else the build tree's; a miss names every place looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/content_search.h"

namespace {

namespace fs = std::filesystem;

// Builds the folders in the temporary folder and removes them when the test leaves, also when an
// ASSERT returns early.
struct Tree {
    fs::path root = fs::temp_directory_path() / ("content-search-" + std::to_string(::getpid()));
    Tree() {
        fs::remove_all(root);
        // Scenes exist in two places, under prefix/share/roomescape and build/content. "empty"
        // exists without any, so a folder being there does not make it a find.
        for (const char* folder : {"prefix/games", "prefix/share/roomescape/scenes", "build/content/scenes", "empty"})
            fs::create_directories(root / folder);
    }
    ~Tree() { fs::remove_all(root); }
    // An empty name stays empty instead of turning into the root folder, since it stands for a
    // path not given.
    std::string operator()(const char* rel) const { return rel[0] ? (root / rel).string() : std::string(); }
};

TEST(ContentSearch, TheFirstFolderThatHoldsScenesWins) {
    Tree t;
    struct Case {
        // The program files are never created; their path is enough. From prefix/games/roomescape
        // the search leaves games and looks in prefix/share/roomescape. tried lists the places in
        // the order they are looked at.
        const char *requested, *program, *compiledIn, *found;
        std::vector<const char*> tried;
        const char* why;
    } cases[] = {
        {"", "prefix/games/roomescape", "build/content", "prefix/share/roomescape",
         {"prefix/share/roomescape"}, "installed: beside the program, before the build tree"},
        {"", "build/roomescape", "build/content", "build/content",
         {"share/roomescape", "build/content"}, "in the build tree: nothing installed beside it"},
        {"", "", "build/content", "build/content", {"build/content"}, "the program's path unknown"},
        {"empty", "prefix/games/roomescape", "build/content", "", {"empty"},
         "a folder the player named is the only one looked at"},
        {"", "elsewhere/bin/roomescape", "empty", "", {"elsewhere/share/roomescape", "empty"}, "nothing anywhere"},
    };
    for (const auto& c : cases) {
        app::ContentSearch s = app::FindContent(t(c.requested), t(c.program), t(c.compiledIn));
        EXPECT_EQ(s.folder, t(c.found)) << c.why;
        // The sizes must agree before the loop below indexes both lists.
        ASSERT_EQ(s.tried.size(), c.tried.size()) << c.why;
        for (size_t i = 0; i < c.tried.size(); ++i) EXPECT_EQ(fs::path(s.tried[i]), t.root / c.tried[i]) << c.why;
        if (s.folder.empty()) {
            for (const auto& place : s.tried) EXPECT_NE(app::NotFound(s).find(place), std::string::npos) << c.why;
        }
    }
}

}  // namespace
