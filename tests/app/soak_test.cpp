// The random soak: a broken invariant is caught with the seed and event to replay it, and the same
// seed plays the same game.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_host.h"
#include "app/soak.h"
#include "game/state/flag_manager.h"

namespace {

std::unique_ptr<app::HeadlessHost> StartedHost() {
    app::Options options;
    options.headless = true;
    std::string error;
    auto host = app::HeadlessHost::Create(options, error);
    EXPECT_TRUE(host && host->Start(error)) << error;
    return host;
}

TEST(Soak, ABrokenInvariantNamesTheSeedAndTheEvent) {
    struct Case {
        std::function<void()> breakIt;
        const char* expected;
    } cases[] = {
        {[] { game::FlagManager::Instance()->flags[31] = true; }, "flag 31 still false"},
        {[] { game::FlagManager::Instance()->flags[200] = true; }, "flag 200 still false"},
        {[] { game::FlagManager::Instance()->flags[12] = game::FlagManager::Instance()->flags[19] = true; },
         "at most one selected-slot flag (11-20): found 2"},
    };
    for (const auto& c : cases) {
        auto host = StartedHost();
        ASSERT_NE(game::FlagManager::Instance(), nullptr);
        host->Frame();
        c.breakIt();
        std::ostringstream progress;
        std::string broken = app::RunSoak(*host, 10, 99, progress);
        EXPECT_NE(broken.find(c.expected), std::string::npos) << broken;
        EXPECT_NE(broken.find("./scripts/soak"), std::string::npos) << broken;
    }
}

TEST(Soak, TheSameSeedPlaysTheSameGame) {
    auto play = [](std::uint64_t seed) {
        auto host = StartedHost();
        std::ostringstream progress;
        EXPECT_EQ(app::RunSoak(*host, 3000, seed, progress), "");
        std::string state = host->Running()->Engine().SceneName() + " " +
                            std::to_string(host->Running()->Engine().Time().frameCount);
        if (auto* m = game::FlagManager::Instance())
            for (bool f : m->flags) state += f ? '1' : '0';
        return state + " " + progress.str();
    };
    EXPECT_EQ(play(5), play(5));
    EXPECT_NE(play(5), play(6));
}

}  // namespace
