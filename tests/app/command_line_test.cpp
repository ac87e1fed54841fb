// The command line: bad arguments print the usage and exit 2; good ones run.
#include <gtest/gtest.h>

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

}  // namespace
