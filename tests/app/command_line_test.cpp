// The command line: bad arguments print the usage and exit 2; good ones run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/run.h"

namespace {

TEST(CommandLine, BadArgumentsExitTwoWithTheUsage) {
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
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.scene, "room1");
    EXPECT_EQ(parsed.options.stage, 12);
    EXPECT_TRUE(parsed.options.offline);

    std::ostringstream out, err;
    EXPECT_EQ(app::Run({"--headless", "--frames", "130"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("scene \"gdpr\""), std::string::npos) << "the splash moved on to the consent screen";
}

TEST(CommandLine, UnknownStartSceneIsRefused) {
    std::ostringstream out, err;
    EXPECT_EQ(app::Run({"--headless", "--frames", "1", "--scene", "basement"}, out, err), 1);
    EXPECT_NE(err.str().find("no scene named \"basement\""), std::string::npos) << err.str();
}

// --screenshot is honoured without a window too, after frames or a script; a file that cannot
// be written fails the run rather than passing it without a picture.
TEST(CommandLine, HeadlessScreenshotIsWrittenOrTheRunFails) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("re-shot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream(dir / "title.play") << "start\nwait 1 s\n";
    }
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* why;
    } cases[] = {
        {{"--headless", "--frames", "3", "--screenshot", (dir / "frames.png").string()}, 0, "after the frames"},
        {{"--headless", "--script", (dir / "title.play").string(), "--screenshot", (dir / "script.png").string()}, 0,
         "after the script"},
        {{"--headless", "--frames", "3", "--screenshot", (dir / "no-such-folder" / "x.png").string()}, 1,
         "a folder that is not there"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        ASSERT_EQ(app::Run(c.args, out, err), c.status) << c.why << ": " << err.str();
        const fs::path shot = c.args.back();
        if (c.status != 0) {
            EXPECT_NE(err.str().find("--screenshot"), std::string::npos) << c.why << ": " << err.str();
            continue;
        }
        std::ifstream png(shot, std::ios::binary);
        std::string signature(8, '\0');
        png.read(signature.data(), 8);
        EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8)) << c.why;
    }
    fs::remove_all(dir);
}

}  // namespace
