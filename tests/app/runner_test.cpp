// The runner presents only frames that change, rests while the picture is still, and keeps the
// game clock on the wall clock across its rests. Time is stepped by the test, as a desktop
// timer or a browser would call the runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/frame_pacer.h"
#include "app/headless_host.h"
#include "engine/engine.h"
#include "game/presentation/fade_manager.h"
#include "game/presentation/text_fader.h"
#include "game/screens/title_screen.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Back-to-back intervals the pacer averages.
constexpr int kSamplesForTest = 8;

struct Clocked {
    std::unique_ptr<app::HeadlessHost> host;
    app::Runner* runner = nullptr;
    double now = 100.0;  // any steady clock; not zero, so nothing hides behind a zero start

    explicit Clocked(const std::string& scene) {
        app::Options options;
        options.headless = true;
        options.scene = scene;
        std::string error;
        host = app::HeadlessHost::Create(options, error);
        EXPECT_TRUE(host->Start(error)) << error;
        runner = host->GetRunner();
    }
    // One frame where a desktop would run it: after the runner's rest, and no sooner than the
    // display's next frame. With nothing due (a runner resting until woken) something wakes it a
    // second on.
    void Next() {
        const double rest = runner->NextFrameIn();
        now += std::isfinite(rest) ? std::max(rest, kFrame) : 1.0;
        runner->FrameAt(now);
    }
    // Frames for `seconds` of wall time; how many of them presented.
    long For(double seconds) {
        const long before = runner->Presents();
        for (const double end = now + seconds; now < end;) Next();
        return runner->Presents() - before;
    }
};

TEST(Runner, AStillScreenPresentsNothingOnceSettledAndRests) {
    struct Case {
        const char* scene;
        double settle;  // seconds until nothing moves
    } cases[] = {
        {"title", 3},
        {"gdpr", 3},
        {"room1", 60},  // a new game's story comes in letter by letter first
    };
    for (const auto& [scene, settle] : cases) {
        SCOPED_TRACE(scene);
        Clocked c(scene);
        ASSERT_NE(c.runner, nullptr);
        EXPECT_GT(c.For(settle), 0) << "the first frames show the scene";
        EXPECT_EQ(c.For(10.0), 0) << "nothing moves, so nothing is presented";
        EXPECT_GT(c.runner->NextFrameIn(), 0.0) << "a still picture lets the back end rest";
        EXPECT_LE(c.runner->NextFrameIn(), app::Runner::kLongestRest);
    }
}

TEST(Runner, ABlinkerPresentsOncePerBlinkAndRestsBetween) {
    Clocked c("ending1");  // the steady blinker blinks every second there
    ASSERT_NE(c.runner, nullptr);
    c.For(3.0);
    long frames = 0;
    const long before = c.runner->Presents();
    for (const double end = c.now + 10.0; c.now < end; ++frames) c.Next();
    const long presents = c.runner->Presents() - before;
    EXPECT_GE(presents, 9);
    EXPECT_LE(presents, 22) << "a blink and at most the frame after it";
    EXPECT_LT(frames, 10 * 60 / 4) << "the frames between blinks are rested, not run at 60 a second";
}

// Only the visible steps of what moves are run and presented, on a display clock: every frame
// a fader's letter shows a new shade, nothing for the frames a line break fades in, and for an
// offline notice's dot one frame per flip, half a second apart.
TEST(Runner, FramesComeOnlyAtTheVisibleStepsOfAFaderAndABlinker) {
    {
        SCOPED_TRACE("the story typing in");
        Clocked c("room1");
        ASSERT_NE(c.runner, nullptr);
        engine::Engine& e = c.runner->Engine();
        game::TextFader* fader = nullptr;
        long before = 0;  // presents before the frame the story starts in
        for (int i = 0; i < 600 && !(fader && fader->enabled()); ++i) {
            before = c.runner->Presents();
            c.Next();
            fader = e.FindComponent<game::TextFader>();
        }
        ASSERT_TRUE(fader && fader->enabled()) << "the story never started typing";
        const std::string text = fader->text->GetText();
        long inked = 0;
        for (const char ch : text) inked += ch != ' ' && ch != '\n' && (ch & 0xC0) != 0x80;
        ASSERT_GT(std::count(text.begin(), text.end(), '\n'), 0) << "the story has line breaks";
        long frames = 0;
        for (; fader->enabled(); ++frames) {
            ASSERT_LT(frames, 10 * 60 * 60) << "the story never ended";
            c.Next();
        }
        // At 60 frames a second a letter fading in over 0.03 s shows two shades: about half, then whole.
        ASSERT_NEAR(fader->CharFadeDuration, 0.03f, 1e-6f);
        EXPECT_EQ(c.runner->Presents() - before, 2 * inked) << "a present for each shade of each letter";
        EXPECT_LE(frames, 2 * inked + 3 * std::count(text.begin(), text.end(), '\n')) << "and few frames beside";
    }
    {
        SCOPED_TRACE("the offline notice on the title");
        Clocked c("title");
        ASSERT_NE(c.runner, nullptr);
        c.host->SetNetwork(false);
        c.For(3.0);
        std::vector<double> presents;
        long frames = 0;
        for (const double end = c.now + 10.0; c.now < end; ++frames) {
            c.Next();
            if (c.runner->Presented()) presents.push_back(c.now);
        }
        ASSERT_EQ(presents.size(), 20u) << "two flips a second";
        EXPECT_EQ(frames, 20) << "and no frame between them";
        for (size_t i = 1; i < presents.size(); ++i) EXPECT_NEAR(presents[i] - presents[i - 1], 0.5, 1e-3);
    }
}

TEST(Runner, ADelayedCallFiresOnTimeAfterARestAndItsFadePresentsEveryFrame) {
    for (const bool untilWoken : {false, true}) {
        SCOPED_TRACE(untilWoken ? "resting until woken (the browser), the call's rest in one" : "a look every longest rest");
        Clocked c("title");
        ASSERT_NE(c.runner, nullptr);
        if (untilWoken) c.runner->RestUntilWoken();
        c.For(3.0);
        engine::Engine& e = c.runner->Engine();
        auto* title = e.FindComponent<game::MovesTitle>();
        ASSERT_NE(title, nullptr);
        e.Invoke(*title, "NewScene", 2.0f);
        if (untilWoken) c.runner->FrameAt(c.now);  // the call came from outside a frame: a wake
        const double asked = c.now;
        const double gameAsked = e.Time().time;

        // Rest until the call's fade shows.
        while (!c.runner->Presented() && c.now < asked + 5) c.Next();
        ASSERT_TRUE(c.runner->Presented()) << "the delayed call never fired";
        EXPECT_GE(c.now - asked, 2.0 - 1e-6) << "not before its time";
        EXPECT_LT(c.now - asked, 2.0 + kFrame + 1e-6) << "nor later than the frame it falls in";
        EXPECT_NEAR(e.Time().time - gameAsked, c.now - asked, 1e-3) << "the game clock kept to the wall clock";

        // The fade to the room: every frame presents until it is over.
        auto* fade = game::FadeManager::Instance();
        ASSERT_NE(fade, nullptr);
        long moving = 0;
        for (; e.SceneName() != "room1" || fade->isFading; ++moving) {
            ASSERT_LT(moving, 600) << "the fade never ended";
            c.Next();
            ASSERT_TRUE(c.runner->Presented()) << "a fade frame was not presented, frame " << moving;
        }
        EXPECT_GT(moving, 10);
        c.For(60.0);  // the story comes in letter by letter
        EXPECT_EQ(c.For(5.0), 0) << "the room, settled, is still";
    }
}

TEST(Runner, AFadeStepThatShowsNoNewShadePresentsNothing) {
    Clocked c("title");
    ASSERT_NE(c.runner, nullptr);
    c.For(3.0);
    auto* fade = game::FadeManager::Instance();
    ASSERT_NE(fade, nullptr);
    // Twenty seconds to black: 1200 frames for 256 shades.
    fade->LoadLevel("room1", 20.0f);
    const long before = c.runner->Presents();
    long frames = 0;
    for (; c.runner->Engine().SceneName() != "room1"; ++frames) {
        ASSERT_LT(frames, 1300) << "the fade never reached the room";
        c.Next();
    }
    const long presents = c.runner->Presents() - before;
    EXPECT_GT(frames, 1100);
    EXPECT_GE(presents, 200) << "every shade is shown";
    EXPECT_LE(presents, 300) << "and each once, not every frame";
}

TEST(Runner, AStallDoesNotJumpTheGameClockButARestCounts) {
    Clocked c("title");
    ASSERT_NE(c.runner, nullptr);
    c.For(3.0);
    engine::Engine& e = c.runner->Engine();
    ASSERT_GT(c.runner->NextFrameIn(), 0.0);
    double before = e.Time().time;
    c.now += c.runner->NextFrameIn();
    c.runner->FrameAt(c.now);
    EXPECT_NEAR(e.Time().time - before, app::Runner::kLongestRest, 1e-4) << "a planned rest is game time too";

    before = e.Time().time;
    const double planned = c.runner->NextFrameIn();
    c.now += 60;  // the machine slept
    c.runner->FrameAt(c.now);
    EXPECT_NEAR(e.Time().time - before, planned + app::Runner::kLongestStep, 1e-4);
}

// A back end that wakes the runner itself (the browser page) rests for as long as nothing is due.
TEST(Runner, RestingUntilWokenAsksForNoFrameWhileNothingIsDue) {
    Clocked title("title");
    ASSERT_NE(title.runner, nullptr);
    title.runner->RestUntilWoken();
    title.For(3.0);
    EXPECT_TRUE(std::isinf(title.runner->NextFrameIn())) << "a still title asks for no frame at all: " << title.runner->NextFrameIn();
    engine::Engine& e = title.runner->Engine();
    double before = e.Time().time;
    title.now += 600;  // ten minutes untouched, then a tap
    title.runner->FrameAt(title.now);
    EXPECT_NEAR(e.Time().time - before, app::Runner::kLongestRest + app::Runner::kLongestStep, 1e-4)
        << "with nothing due the clock moves no more than after a look";
}

TEST(FramePacer, TrustsOnlyAVsyncThatWaits) {
    struct Case {
        const char* why;
        bool vsync;
        double interval;  // from one frame's start to the next
        bool afterRest;
        bool timer;
    } cases[] = {
        {"no vsync: the timer paces from the start", false, 0.001, false, true},
        {"a vsync that returns at once is found out", true, 0.00125, false, true},
        {"a real 60 Hz vsync is trusted", true, 1.0 / 60, false, false},
        {"a real vsync a little faster than the display says is trusted", true, 0.97 / 60, false, false},
        {"frames after rests say nothing about the vsync", true, 0.001, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        app::FramePacer pacer(c.vsync, kFrame);
        double t = 10;
        for (int i = 0; i < 20; ++i, t += c.interval) pacer.FrameDone(t, true, c.afterRest);
        EXPECT_EQ(pacer.TimerPaced(), c.timer);
        const double last = t - c.interval;
        if (c.timer) {
            EXPECT_NEAR(pacer.WaitBeforeFrame(last + 0.004), kFrame - 0.004, 1e-9) << "waits for the next tick";
            EXPECT_EQ(pacer.WaitBeforeFrame(last + 0.02), 0.0) << "a late frame starts at once";
        } else {
            EXPECT_EQ(pacer.WaitBeforeFrame(last + 0.004), 0.0) << "the present itself waits";
        }
    }
}

TEST(FramePacer, KeepsLookingAfterSlowFramesAndIgnoresTheFramesAfterALoad) {
    struct Case {
        const char* why;
        int slowFrames;       // back-to-back frames at 30 ms first (pictures loading)
        bool loadBeforeFast;  // a scene loads just before the fast frames
        double fast;          // then frames this far apart
        int fastFrames;
        bool timer;
    } cases[] = {
        {"slow frames at the start do not vouch for the vsync", 12, false, 0.001, 12, true},
        {"a long slow start changes nothing either", 40, false, 0.001, 9, true},
        {"two presents within a refresh give a vsync away at once, load or not", 12, true, 0.001, 3, true},
        {"frames a little fast right after a load are not looked at", 12, true, 0.7 * kFrame, 4 + kSamplesForTest - 1,
         false},
        {"but once past them they are", 12, true, 0.7 * kFrame, 4 + kSamplesForTest, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        app::FramePacer pacer(true, kFrame);
        double t = 10;
        for (int i = 0; i < c.slowFrames; ++i, t += 0.030) pacer.FrameDone(t, true, false);
        EXPECT_FALSE(pacer.TimerPaced()) << "30 ms apart is no faster than the display";
        if (c.loadBeforeFast) pacer.SceneLoaded();
        for (int i = 0; i < c.fastFrames; ++i, t += c.fast) pacer.FrameDone(t, true, false);
        EXPECT_EQ(pacer.TimerPaced(), c.timer);
    }
}

TEST(FramePacer, NoSecondHoldsMorePresentsThanTheDisplayShows) {
    // A vsync that returns a little early each time passes for a real one; the count holds.
    app::FramePacer pacer(true, kFrame);
    std::vector<double> presents;
    double t = 10;
    for (int i = 0; i < 600; ++i) {
        t += pacer.WaitBeforeFrame(t);
        pacer.FrameDone(t, true, false);
        presents.push_back(t);
        t += 0.96 * kFrame;
    }
    ASSERT_FALSE(pacer.TimerPaced());
    size_t most = 0;
    for (size_t i = 0, j = 0; j < presents.size(); ++j) {
        while (presents[i] <= presents[j] - 1.0) ++i;
        most = std::max(most, j - i + 1);
    }
    EXPECT_EQ(most, 60u);
}

TEST(FramePacer, AFrameThatPresentedNothingIsFollowedOnTheTimerEvenWithARealVsync) {
    app::FramePacer pacer(true, kFrame);
    double t = 10;
    for (int i = 0; i < 20; ++i, t += kFrame) pacer.FrameDone(t, true, false);
    ASSERT_FALSE(pacer.TimerPaced());
    // Something moves out of sight: frames are wanted at once but show nothing new.
    pacer.FrameDone(t, false, false);
    EXPECT_NEAR(pacer.WaitBeforeFrame(t + 0.001), kFrame - 0.001, 1e-9) << "no present waited: no spinning";
}

}  // namespace
