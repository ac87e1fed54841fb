// The small per-frame behaviours: the blinkers and their catch-up, the spinning icon, the
// loading cover, the filling image and the music starter.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui.h"
#include "game/presentation/indicators.h"
#include "game/state/flag_manager.h"
#include "support/screen_scenes.h"

namespace {

using namespace testing_support;

// Frames (1-based, counted from the first frame after Start) in which the image of `name` flipped.
std::vector<int> FlipFrames(ContentWorld& w, const char* name, int frames, const std::function<void(int)>& before = {}) {
    auto* image = w.Find(name).GetComponent<engine::Image>();
    std::vector<int> flips;
    bool last = image->enabled();
    for (int f = 1; f <= frames; ++f) {
        if (before) before(f);
        w.Frames(1);
        if (image->enabled() != last) flips.push_back(f);
        last = image->enabled();
    }
    return flips;
}

void SetNoNetwork(bool off) { game::FlagManager::Instance()->flags[0] = off; }

const char* kBlinkers = R"(
    {"name": "Blink", "components": [{"class": "NowNetwork"}, {"class": "Tenmetsu", "fields": {"interval": 1.0}}]},
    {"name": "on1", "size": [40, 40], "image": {}},
    {"name": "BATT", "size": [40, 40], "image": {}})";

TEST(NowNetwork, OnlineFromTheStartNeverBlinks) {
    ContentWorld w;
    w.AddScene("a", SceneWith("a", kBlinkers));
    w.Start("a");
    EXPECT_TRUE(FlipFrames(w, "on1", 600).empty());
}

TEST(NowNetwork, CatchesUpOneIntervalPerFrameAfterALongTimeOnlineThenBlinksEveryInterval) {
    ContentWorld w;
    w.AddScene("a", SceneWith("a", kBlinkers));
    w.Start("a");
    w.Frames(1);  // Start: nextTime = the clock now
    w.Frames(599);  // ten seconds online
    SetNoNetwork(true);
    auto flips = FlipFrames(w, "on1", 200);
    // Ten seconds behind: a flip in every frame until nextTime has passed the clock (eleven
    // intervals, as the clock runs on meanwhile), then the next whole interval, then one a second.
    ASSERT_GE(flips.size(), 14u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(flips[static_cast<size_t>(i)], i + 1) << "catch-up frame " << i;
    EXPECT_NEAR(flips[11], 62, 1);
    for (size_t i = 11; i + 1 < flips.size(); ++i) EXPECT_NEAR(flips[i + 1] - flips[i], 60, 1);

    SetNoNetwork(false);
    auto* image = w.Find("on1").GetComponent<engine::Image>();
    bool stopped = image->enabled();
    EXPECT_TRUE(FlipFrames(w, "on1", 300).empty()) << "back online, the image keeps its last state";
    EXPECT_EQ(image->enabled(), stopped);
}

TEST(Tenmetsu, FlipsInTheFirstFrameThenOncePerInterval) {
    ContentWorld w;
    w.AddScene("a", SceneWith("a", kBlinkers));
    w.Start("a");
    w.Frames(1);  // Start runs in this frame: nextTime = its clock
    auto flips = FlipFrames(w, "BATT", 200);
    ASSERT_EQ(flips.size(), 4u);
    EXPECT_EQ(flips[0], 1);
    // A second is 60 frames; float frame times may land a flip one frame either side.
    EXPECT_NEAR(flips[1] - flips[0], 60, 1);
    EXPECT_NEAR(flips[2] - flips[1], 60, 1);
    EXPECT_TRUE(w.Find("BATT").ActiveSelf()) << "only the image's drawing flips, never the object";
}

TEST(LoadIcon, TurnsEightyDegreesASecondAndTakesLongFramesWhole) {
    ContentWorld w;
    w.AddScene("a", SceneWith("a", R"({"name": "Icon", "size": [100, 100], "components": [{"class": "load_icon"}]})"));
    w.Start("a");
    auto& icon = w.Find("Icon");
    w.Frames(1);  // Start and a first turn of one frame
    EXPECT_NEAR(icon.WorldRotation(), 80.0f / 60, 1e-3);
    w.Frames(59);
    EXPECT_NEAR(icon.WorldRotation(), 80, 0.01);
    w.Frames(210);
    EXPECT_NEAR(icon.WorldRotation(), 360, 0.05) << "a whole turn in 4.5 s";
    w.E().RunFrame(2.0f);
    EXPECT_NEAR(icon.WorldRotation(), 520, 0.05) << "the angle grows without wrapping";
}

TEST(NowLoad, HidesTheCoverOnceItsTimeHasPassed) {
    struct Case {
        float delTime;
        int framesShown;  // frames after which the cover is still on
    } cases[] = {{0.0f, 0}, {0.51f, 30}};
    for (const auto& c : cases) {
        ContentWorld w;
        w.AddScene("a", SceneWith("a", R"({"name": "Cover", "components": [{"class": "nowload", "fields": {"Del_time": )" +
                                               std::to_string(c.delTime) + R"(}}]}, {"name": "NowLoading", "size": [10, 10]})"));
        w.Start("a");
        w.Frames(c.framesShown);
        EXPECT_TRUE(w.Find("NowLoading").ActiveSelf()) << "Del_time " << c.delTime;
        w.Frames(1);
        EXPECT_FALSE(w.Find("NowLoading").ActiveSelf()) << "Del_time " << c.delTime;
        w.Frames(5);
        EXPECT_FALSE(w.Find("NowLoading").ActiveSelf());
    }
}

TEST(FillImageScript, FillsAStepPerFrameAndSnapsFullNearTheEnd) {
    struct Case {
        float start;
        int frames;
        float expected;
        const char* why;
    } cases[] = {
        {0, 100, 0.3f, "0.003 a frame, whatever the frame time"},
        {0, 316, 0.948f, "just short of the snap"},
        {0, 317, 1, "at 0.95 it snaps to full"},
        {1, 50, 1, "a full image stays full"},
    };
    for (const auto& c : cases) {
        ContentWorld w;
        w.AddScene("a", SceneWith("a", R"({"name": "Bar", "size": [100, 10], "image": {"fill": )" + std::to_string(c.start) +
                                               R"(}, "components": [{"class": "FillImageScript", "fields": {"image": "Bar"}}]})"));
        w.Start("a");
        w.Frames(c.frames);
        EXPECT_NEAR(w.Find("Bar").GetComponent<engine::Image>()->FillAmount(), c.expected, 1e-3) << c.why;
    }
}

TEST(EndSystem, StartsItsSourceUnlessTheMusicIsSwitchedOff) {
    for (bool musicOff : {false, true}) {
        ContentWorld w;
        w.AddScene("a", SceneWith("a", R"({"name": "Music", "audio": {"clip": "audio/music/ending1.opus", "loop": true},
                                             "components": [{"class": "EndSystem"}]})"));
        w.Start("a");
        game::FlagManager::Instance()->flags[149] = musicOff;
        w.Frames(1);
        Heard heard(w);
        EXPECT_EQ(heard.Playing(), musicOff ? Names{} : Names{"ending1"}) << "music off: " << musicOff;
    }
}

}  // namespace

// Calm motion: the blinkers stand still, shown (the offline notice stays on screen), and the
// loading icon does not turn.
TEST(CalmMotion, BlinkersStandStillShownAndTheIconDoesNotTurn) {
    ContentWorld w;
    w.store.WriteAll(std::vector<engine::StoreEntry>{{"access_calm", 1}});
    w.AddScene("a", SceneWith("a", std::string(kBlinkers) + R"(,
        {"name": "Access", "components": [{"class": "AccessSettings"}]},
        {"name": "Icon", "size": [100, 100], "components": [{"class": "load_icon"}]})"));
    w.Start("a");
    SetNoNetwork(true);
    w.Find("on1").GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_TRUE(FlipFrames(w, "BATT", 180).empty()) << "the battery lamp stays as it is";
    EXPECT_TRUE(w.Find("on1").GetComponent<engine::Image>()->enabled()) << "the offline notice shows";
    EXPECT_TRUE(FlipFrames(w, "on1", 180).empty()) << "and does not blink";
    EXPECT_EQ(w.Find("Icon").WorldRotation(), 0.0f);
}
