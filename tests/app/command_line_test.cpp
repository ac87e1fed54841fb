// The command line: bad arguments print the usage and exit 2; good ones run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "app/options.h"
#include "app/run.h"

namespace {

// Each case hands its arguments to the program's entry with string streams in place of the
// terminal, so the exit status and the error text are checked together. Status 2 means the
// arguments were refused; the tests below expect 1 from runs whose arguments parse but which fail
// afterwards.
TEST(CommandLine, BadArgumentsExitTwoWithTheUsage) {
    // The stage rows sit just outside the range, 0 and 211 around 1 to 210. "12abc" starts with a
    // good number, so a parser that stopped at the first letter would let it through as stage 12.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--store"}, "--store needs a value"},
        {{"--stage", "0"}, "--stage takes a stage number from 1 to 210"},
        {{"--stage", "211"}, "--stage takes a stage number from 1 to 210"},
        {{"--stage", "12abc"}, "--stage takes a stage number"},
        {{"--frames", "-3"}, "--frames takes a number of frames"},
        {{"--headless"}, "--headless needs --script FILE or --frames N"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(app::Run(c.args, out, err), 2) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage: roomescape"), std::string::npos);
    }
}

TEST(CommandLine, StageImpliesTheRoomAndRunsFrames) {
    auto parsed = app::ParseOptions({"--stage", "12", "--lang", "ja", "--offline"});
    // An empty error is how ParseOptions reports success; the options are looked at only after
    // that.
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.scene, "room1");
    EXPECT_EQ(parsed.options.stage, 12);
    EXPECT_TRUE(parsed.options.offline);

    std::ostringstream out, err;
    // No script drives this run, so the splash has to give way by itself within the 130 frames.
    // The scene is read from what the run prints.
    EXPECT_EQ(app::Run({"--headless", "--frames", "130"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("scene \"gdpr\""), std::string::npos) << "the splash moved on to the consent screen";
}

TEST(CommandLine, UnknownStartSceneIsRefused) {
    std::ostringstream out, err;
    // The unknown scene gives 1, not 2: it is found after the arguments were accepted, when the
    // scene is looked for.
    EXPECT_EQ(app::Run({"--headless", "--frames", "1", "--scene", "basement"}, out, err), 1);
    EXPECT_NE(err.str().find("no scene named \"basement\""), std::string::npos) << err.str();
}

// --screenshot is honoured on both back ends, after frames or a script. A file that cannot be
// written, or a script that never started the game, fails the run rather than passing it
// without a picture.
TEST(CommandLine, ScreenshotIsWrittenOrTheRunFails) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart. A failed ASSERT returns before the
    // last line and leaves the folder behind, hence the clearing before it is made.
    const fs::path dir = fs::temp_directory_path() / ("re-shot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // Both streams are temporaries, closed at the end of their statement, so the scripts are
        // on disk before a run opens them.
        std::ofstream(dir / "title.play") << "start\nwait 1 s\n";
        std::ofstream(dir / "idle.play") << "# never starts the game\n";
    }
    const std::string title = (dir / "title.play").string();
    const std::string idle = (dir / "idle.play").string();
    const auto shot = [&](const char* name) { return (dir / name).string(); };
    // The picture's path has to stay the last argument of a row, because the loop takes it from
    // there. Each row has its own file name, so a picture left by one row cannot satisfy another.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* why;
    } cases[] = {
        {{"--headless", "--frames", "3", "--screenshot", shot("frames.png")}, 0, "headless, after the frames"},
        {{"--headless", "--script", title, "--screenshot", shot("script.png")}, 0, "headless, after the script"},
        {{"--headless", "--frames", "3", "--screenshot", (dir / "no-such-folder" / "x.png").string()}, 1,
         "headless, a folder that is not there"},
        {{"--headless", "--script", idle, "--screenshot", shot("idle.png")}, 1, "headless, a script that never started"},
        {{"--script", title, "--screenshot", shot("window.png")}, 0, "in a window, after the script"},
        {{"--script", title, "--screenshot", (dir / "no-such-folder" / "y.png").string()}, 1,
         "in a window, a folder that is not there"},
        {{"--script", idle, "--screenshot", shot("window-idle.png")}, 1, "in a window, a script that never started"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        ASSERT_EQ(app::Run(c.args, out, err), c.status) << c.why << ": " << err.str();
        const fs::path file = c.args.back();
        if (c.status != 0) {
            EXPECT_NE(err.str().find("--screenshot " + file.string() + ": "), std::string::npos) << c.why << ": " << err.str();
            EXPECT_FALSE(fs::exists(file)) << c.why;
            continue;
        }
        std::ifstream png(file, std::ios::binary);
        // The buffer starts as zero bytes, so a missing or short file fails the comparison. Binary
        // mode matters because the signature holds line-end bytes that a text mode may translate.
        std::string signature(8, '\0');
        png.read(signature.data(), 8);
        EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8)) << c.why;
    }
    fs::remove_all(dir);
}

// The picture's SVG is written on the way: a link planted under the name it would have is never
// written through, and nothing is left beside the picture.
TEST(CommandLine, AScreenshotWritesNothingThroughALinkBesideIt) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("re-shot-link-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "victim") << "someone else's file";
    // This overload throws when the link cannot be made, so the test fails rather than passing
    // without its link.
    fs::create_symlink(dir / "victim", dir / "shot.png.svg");
    std::ostringstream out, err;
    EXPECT_EQ(app::Run({"--headless", "--frames", "3", "--screenshot", (dir / "shot.png").string()}, out, err), 0) << err.str();
    std::ifstream victim(dir / "victim");
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(victim), {}) == "someone else's file") << "the link's target is written through";
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    // Comparing the whole set catches a leftover temporary file as a fourth name, and a link that
    // was removed as a missing one. A set is used because a folder is listed in no fixed order.
    EXPECT_EQ(names, (std::set<std::string>{"shot.png", "shot.png.svg", "victim"}));
    fs::remove_all(dir);
}

}  // namespace
