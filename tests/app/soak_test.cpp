// The random soak: a broken invariant is caught with the seed and event to replay it, the same
// seed plays the same game, and rounds started from the solver's states reach into the room.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/headless_host.h"
#include "app/soak.h"
#include "game/state/flag_manager.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/memory_store.h"
#include "solver/room_explorer.h"

namespace {

// Drives app::RunSoak over started headless hosts and reads its result, which is empty when the
// run held and otherwise describes what broke. Some tests plant a broken flag, watch the
// background through a forwarding wrapper, or compare two runs of one seed as text. The
// start-state tests go from a text file through ReadSoakStarts, and the last one feeds states
// found by the solver into the soak.
std::unique_ptr<app::HeadlessHost> StartedHost() {
    app::Options options;
    options.headless = true;
    std::string error;
    auto host = app::HeadlessHost::Create(options, error);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_TRUE(host && host->Start(error)) << error;
    return host;
}

// Each row damages the flags behind the game's back. In the last row flags 12 and 19 both lie in
// the range 11 to 20, so the count reported is 2.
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
        // breakIt dereferences the instance unchecked, so a missing manager must stop the test
        // first.
        ASSERT_NE(game::FlagManager::Instance(), nullptr);
        host->Frame();
        c.breakIt();
        std::ostringstream progress;
        std::string broken = app::RunSoak(*host, 10, 99, progress);
        EXPECT_NE(broken.find(c.expected), std::string::npos) << broken;
        // The report has to carry the command that replays the run, not just the broken rule.
        EXPECT_NE(broken.find("./scripts/soak"), std::string::npos) << broken;
    }
}

// The headless host as the soak sees it, noting the frames run while the soak had sent the app to
// the background and whether the game clock moved in any of them.
class WatchedHost : public app::ForwardingHost {
public:
    using ForwardingHost::ForwardingHost;
    bool background = false, clockMovedInBackground = false;
    long framesInBackground = 0;

    // Needs a started host, since Running() is dereferenced. The frame is forwarded in either
    // state; only the notes depend on the background. The times are compared exactly, because a
    // clock that was not advanced keeps the very same value.
    void Frame() override {
        const double before = Running()->Engine().Time().time;
        ForwardingHost::Frame();
        if (!background) return;
        ++framesInBackground;
        if (Running()->Engine().Time().time != before) clockMovedInBackground = true;
    }
    void SetBackground(bool on) override {
        background = on;
        ForwardingHost::SetBackground(on);
    }
};

// The soak's background is the app's: no frame runs there, so the game clock stands still, and
// the soak hands the app back in sight.
TEST(Soak, TheBackgroundStandsTheGameStill) {
    auto host = StartedHost();
    WatchedHost watched(*host);
    std::ostringstream progress;
    ASSERT_EQ(app::RunSoak(watched, 3000, 7, progress), "");
    // Without a frame in the background the next check would hold for want of anything to observe.
    EXPECT_GT(watched.framesInBackground, 0) << "the soak went to the background and let frames pass there";
    EXPECT_FALSE(watched.clockMovedInBackground);
    EXPECT_FALSE(watched.background);
    // The wrapper's own note and the inner host's state are both checked, so the last switch must
    // have been forwarded too.
    EXPECT_FALSE(host->InBackground());
}

TEST(Soak, TheSameSeedPlaysTheSameGame) {
    // Reduces a run to one string: the scene, the frame count, each flag as 0 or 1, and the
    // progress text. A difference in any of these makes two runs unequal. Each call starts a new
    // host, so the second run inherits nothing from the first one's host.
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
    // A soak that ignored its seed would pass the line above, so another seed must give another
    // game.
    EXPECT_NE(play(5), play(6));
}

namespace fs = std::filesystem;

struct TempFile {
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // files of one process apart.
    fs::path path = fs::temp_directory_path() / ("soak-starts-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // The stream is a temporary that dies at the end of the statement, so the text is flushed and
    // the file closed before anyone reads it.
    explicit TempFile(const std::string& text) { std::ofstream(path) << text; }
    // Runs on an early return from a failed ASSERT as well, so the file does not stay behind.
    ~TempFile() { fs::remove(path); }
    static inline int counter = 0;
};

// The number in the message is the line at fault: stage 0 follows a good first line and gives
// ":2:". The last row has no bad line, only no start at all, so its message carries no number.
TEST(SoakStarts, ABrokenFileIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"reachable stages 1 2\nstart stage 0 closeup none flags\n", ":2: expected start stage N closeup K|none flags"},
        {"start stage 211 closeup none flags\n", ":1: expected start stage N closeup K|none flags"},
        {"start stage 3 closeup 41 flags 1\n", ":1: expected a close-up from 0 to 40 or none"},
        {"start stage 3 closeup x flags 1\n", ":1: expected a close-up from 0 to 40 or none"},
        {"start stage 3 closeup none flags 200\n", ":1: expected flags some handler sets"},
        {"start stage 3 closeup none flags 2,3\n", ":1: expected flags some handler sets"},
        {"reachable rooms 1\n", ":1: expected reachable stages|closeups|flags and numbers"},
        {"reachable stages -4\n", ":1: expected reachable stages|closeups|flags and numbers"},
        {"stage 3\n", ":1: expected a reachable or a start line"},
        {"# nothing but a comment\nreachable stages 1\n", ": no start states"},
    };
    for (const auto& c : cases) {
        TempFile file(c.text);
        app::SoakStarts starts;
        std::string error;
        EXPECT_FALSE(app::ReadSoakStarts(file.path.string(), starts, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    }
    app::SoakStarts starts;
    std::string error;
    // Not there, and no regular file (a folder; a device such as /dev/zero would never end).
    for (const std::string& path : {std::string("/nonexistent/starts"), fs::temp_directory_path().string()}) {
        EXPECT_FALSE(app::ReadSoakStarts(path, starts, error)) << path;
        EXPECT_NE(error.find("cannot read"), std::string::npos) << path << ": " << error;
    }
}

// The number after `what` in the soak's report.
long Reported(const std::string& report, const std::string& what) {
    auto at = report.find(what + ": ");
    // For "flags set: 42" the name has 9 characters and the colon and space 2 more, so the number
    // is read from offset 11 after the match; stol stops at the first character that is no digit.
    // An absent entry gives -1.
    return at == std::string::npos ? -1 : std::stol(report.substr(at + what.size() + 2));
}

TEST(SoakStarts, RoundsFromTheSolversStatesReachDeeperThanFromTheTitle) {
    // A short search of the real room: the states of its first few thousand.
    app::Options options;
    options.scene = "room1";
    std::string errors;
    auto host = app::HeadlessHost::Create(options, errors);
    ASSERT_TRUE(host && host->Start(errors)) << errors;
    auto clues = solver::ReadLockClues(app::ContentFolder(options), errors);
    ASSERT_EQ(errors, "");
    solver::Limits limits;
    limits.maxStates = 20000;
    solver::Report report = solver::Explore(*host->GetRunner(), host->Audio(), clues, limits);
    const auto& sample = report.soakStarts;
    // An empty sample would leave nothing to write to the file or to start rounds from.
    ASSERT_FALSE(sample.states.empty());

    TempFile file(solver::SoakStartsText(sample));
    app::SoakStarts starts;
    ASSERT_TRUE(app::ReadSoakStarts(file.path.string(), starts, errors)) << errors;
    EXPECT_EQ(starts.stages, sample.stages);
    EXPECT_EQ(starts.closeUps, sample.closeUps);
    EXPECT_EQ(starts.flags, sample.flags);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(starts.states.size(), sample.states.size());
    for (size_t i = 0; i < starts.states.size(); ++i) {
        EXPECT_EQ(starts.states[i].stage, sample.states[i].Stage());
        for (int f : starts.states[i].flags) EXPECT_TRUE(sample.states[i].Flag(f)) << "start " << i << ", flag " << f;
    }

    // Both runs use the same length and seed and a new host, so the start states are the only
    // input that differs.
    auto soak = [](const app::SoakStarts* from) {
        auto host = StartedHost();
        std::ostringstream progress;
        EXPECT_EQ(app::RunSoak(*host, 6000, 11, progress, from), "");
        return progress.str();
    };
    std::string plain = soak(nullptr), deep = soak(&starts);
    EXPECT_GT(Reported(deep, "flags set"), Reported(plain, "flags set")) << plain << "\n" << deep;
    EXPECT_GT(Reported(deep, "stages shown"), Reported(plain, "stages shown")) << plain << "\n" << deep;
    EXPECT_NE(deep.find("of " + std::to_string(sample.stages.size()) + " that play can reach"), std::string::npos) << deep;
}

}  // namespace

