// The five timed sequences, stepped frame by frame at 60 frames a second: the trigger's changes,
// every step in the frame its time comes and not one frame before, nothing when the condition
// fails, nothing from a second trigger, and steps that still run after the player walked away.
#include <algorithm>
#include <cmath>

#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// No sequence goes to stage 200, so a view still there was not moved, and a view anywhere else
// was.
constexpr int kParked = 200;

// One timed step, with its time in seconds after the trigger. A step may do several things at
// once, such as move the view and play a sound. Sound uses -1 for none because 0 is a real sound
// number.
struct Step {
    double at;
    int panelOff;  // 0 for none
    int stage;     // 0 for none
    int sound;     // -1 for none
};

// One sequence as data. The trigger needs all of needsSet and none of needsClear. afterTrigger
// must be in ascending order, since it is compared with SetFlagList, which scans upwards. In the
// first row the start is {9, 19, 93}; the trigger clears 19 and sets 29 and 108, which leaves {9,
// 29, 93, 108}.
struct Sequence {
    const char* object;
    const char* cls;
    const char* trigger;
    std::vector<int> holding;  // what the player has by then; not tested by the trigger
    std::vector<int> needsSet, needsClear;
    std::vector<int> afterTrigger;  // all flags set right after the trigger
    const char* frame;              // selection frame switched off, or null
    int firstStage;                 // 0: the view stays at the trigger
    std::vector<int> startSounds;
    int panels;
    std::vector<Step> steps;
};

// Keep the order of the rows, because later tests pick sequences by index. Steps within a row must
// be in time order: the last one sets how long the timeline is watched, and a later stage replaces
// an earlier one.
const std::vector<Sequence> kSequences = {
    {"Room/Seq1", "ZorlAmime1", "Anime1", {9}, {19, 93}, {108}, {9, 29, 93, 108}, "Room/Bar/Waku9", 16, {1}, 4,
     {{2, 1, 0, -1}, {3, 2, 0, -1}, {5, 3, 0, -1}, {6, 4, 0, -1}, {7, 0, 17, -1}}},
    {"Room/Seq2", "ZorlAmime2", "Anime1", {9, 93, 108}, {19, 94}, {109}, {9, 29, 93, 94, 108, 109},
     "Room/Bar/Waku9", 18, {1}, 4, {{2, 1, 0, -1}, {3, 2, 0, -1}, {5, 3, 0, -1}, {6, 4, 0, -1}, {7, 0, 19, -1}}},
    {"Room/Seq3", "ZorlAmime3", "Anime3", {}, {}, {112}, {112}, nullptr, 39, {}, 8,
     {{0.5, 1, 0, -1}, {1.0, 2, 0, -1}, {1.5, 3, 0, -1}, {2.0, 4, 0, -1}, {2.5, 5, 0, -1}, {3.0, 6, 0, -1},
      {3.5, 7, 0, -1}, {4.0, 8, 0, -1}, {4.5, 0, 40, 4}}},
    {"Room/Seq4", "ZorlAmime4", "Anime4", {4}, {14, 85}, {115}, {4, 24, 85, 115}, "Room/Bar/Waku4", 0, {17}, 0,
     {{1, 0, 77, 18}, {3, 0, 78, 19}, {5, 0, 79, 19}, {7, 0, 80, 19}, {9, 0, 81, 19}, {10, 0, 82, 20}}},
    {"Room/Seq5", "ZorlAmime5", "Anime5", {5, 88}, {105}, {123}, {5, 88, 123}, nullptr, 147, {37}, 5,
     {{1.0, 1, 0, -1}, {2.5, 2, 0, -1}, {4.0, 3, 0, -1}, {5.5, 4, 0, -1}, {7.0, 5, 0, -1}, {8.0, 0, 148, -1}}},
};

// The smallest set of flags that lets the trigger work. It is not sorted, so sort it before
// comparing it with SetFlagList.
std::vector<int> Start(const Sequence& s) {
    std::vector<int> flags = s.holding;
    flags.insert(flags.end(), s.needsSet.begin(), s.needsSet.end());
    return flags;
}

std::string Panel(const Sequence& s, int n) { return std::string(s.object) + "/PANEL" + std::to_string(n); }

// Replaces all flags, so one room can serve several sequences in turn. The selection frames are
// set to match: flag 19 lights Waku9. The sounds are read last to discard them, so the test hears
// only what follows.
void Prepare(RoomWorld& room, const std::vector<int>& flags) {
    game::FlagManager::Instance()->flags = {};
    for (int n : flags) room.F(n) = true;
    for (int slot = 1; slot <= 10; ++slot) room.SetActive("Room/Bar/Waku" + std::to_string(slot), room.F(10 + slot));
    room.PutStage(kParked);
    room.Sounds();
}

// Frames until every step has run, checking the whole state after each frame. `again` is a
// frame at which the trigger is called a second time (0 for never).
void ExpectTimeline(RoomWorld& room, const Sequence& s, int again = 0) {
    // Times become whole frames, so 4.5 s is frame 270. The 60 frames after the last step catch
    // anything that runs late or twice. A second run started at frame 30 would still reach its
    // last step within them.
    const int last = static_cast<int>(std::lround(s.steps.back().at * 60));
    for (int frame = 1; frame <= last + 60; ++frame) {
        if (frame == again) room.Call(s.object, s.cls, s.trigger);
        room.Frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::vector<int> sounds;
        // Panels are numbered from 1, so element 0 is unused.
        std::vector<bool> panelOn(static_cast<size_t>(s.panels + 1), true);
        int stage = s.firstStage ? s.firstStage : kParked;
        // The expected state is rebuilt from the start for each frame. Panels and the stage keep
        // what past steps did, but a sound counts only in its own frame, because Sounds returns
        // each one once. For Seq3, frame 269 expects stage 39 and silence, and frame 270 expects
        // stage 40 and sound 4.
        for (const auto& step : s.steps) {
            const int due = static_cast<int>(std::lround(step.at * 60));
            if (due > frame) continue;
            if (step.panelOff) panelOn[static_cast<size_t>(step.panelOff)] = false;
            if (step.stage) stage = step.stage;
            if (due == frame && step.sound >= 0) sounds.push_back(step.sound);
        }
        EXPECT_EQ(room.Stage(), stage);
        EXPECT_EQ(room.Sounds(), sounds);
        for (int p = 1; p <= s.panels; ++p) EXPECT_EQ(room.Active(Panel(s, p)), panelOn[static_cast<size_t>(p)]) << p;
        // Stops at the first bad frame, so one wrong step is not reported again for each frame
        // after it.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(Sequences, TriggerThenEveryStepAtItsTimeAndNotBefore) {
    for (const auto& s : kSequences) {
        SCOPED_TRACE(s.cls);
        RoomWorld room;
        room.Start();
        Prepare(room, Start(s));
        room.Call(s.object, s.cls, s.trigger);
        // No frame has run since the trigger, so the flags, the selection frame, the first view
        // and the start sound must all change inside the call itself.
        EXPECT_EQ(room.SetFlagList(), s.afterTrigger);
        if (s.frame) {
            EXPECT_FALSE(room.Active(s.frame));
        }
        EXPECT_EQ(room.Stage(), s.firstStage ? s.firstStage : kParked);
        EXPECT_EQ(room.Sounds(), s.startSounds);
        ExpectTimeline(room, s);
    }
}

TEST(Sequences, ASecondTriggerWhileRunningDoesNothing) {
    for (const auto& s : kSequences) {
        SCOPED_TRACE(s.cls);
        RoomWorld room;
        room.Start();
        Prepare(room, Start(s));
        room.Call(s.object, s.cls, s.trigger);
        // Drops the start sound, which the timeline does not expect in its first frame.
        room.Sounds();
        // Give the item back and select it again: only the done flag stops the sequence.
        for (int n : s.needsSet) room.F(n) = true;
        ExpectTimeline(room, s, 30);
    }
}

TEST(Sequences, ConditionFailingDoesNothingAtAll) {
    for (const auto& s : kSequences) {
        std::vector<std::vector<int>> failing;
        // Each start breaks exactly one condition, so a check the trigger forgot cannot hide
        // behind another. Seq1 gives three starts: without 19, without 93, and with 108 already
        // set.
        for (size_t i = 0; i < s.needsSet.size(); ++i) {
            std::vector<int> f = Start(s);
            std::erase(f, s.needsSet[i]);
            failing.push_back(f);
        }
        for (int n : s.needsClear) {
            std::vector<int> f = Start(s);
            f.push_back(n);
            failing.push_back(f);
        }
        for (const auto& start : failing) {
            SCOPED_TRACE(std::string(s.cls) + " with " + testing::PrintToString(start));
            RoomWorld room;
            room.Start();
            Prepare(room, start);
            room.Call(s.object, s.cls, s.trigger);
            // 660 frames outlast the longest sequence, whose last step comes at 10 s, or frame
            // 600.
            room.Frames(11 * 60);
            std::vector<int> expected = start;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(room.SetFlagList(), expected);
            EXPECT_TRUE(room.Sounds().empty());
            EXPECT_EQ(room.Stage(), kParked);
            for (int p = 1; p <= s.panels; ++p) EXPECT_TRUE(room.Active(Panel(s, p)));
        }
    }
}

TEST(Sequences, StepsRunAfterThePlayerWalkedAway) {
    RoomWorld room;
    room.Start();
    const Sequence& s4 = kSequences[3];
    Prepare(room, Start(s4));
    room.PutStage(76);
    room.Call(s4.object, s4.cls, s4.trigger);
    // The first step of Seq4 is due at 1 s, so frame 59 is the last one that still shows stage 76.
    room.Frames(59);
    EXPECT_EQ(room.Stage(), 76) << "the view stays during the first second";
    room.Frames(1);
    EXPECT_EQ(room.Stage(), 77);
    room.Moves("STAGE075");  // the player leaves
    // 60 + 120 frames make 180, the 3 s step, which moves to stage 78 from wherever the player
    // went.
    room.Frames(120);
    EXPECT_EQ(room.Stage(), 78) << "pulled back to the next view";

    const Sequence& s1 = kSequences[0];
    Prepare(room, Start(s1));
    room.Call(s1.object, s1.cls, s1.trigger);
    // 180 frames here and 240 below add up to 420, the 7 s step of Seq1 that shows stage 17.
    room.Frames(3 * 60);
    room.Moves("STAGE001");
    room.Frames(4 * 60);
    EXPECT_EQ(room.Stage(), 17);
}

TEST(Sequences, PendingStepsAreDroppedWithTheRoom) {
    RoomWorld room;
    room.Start();
    const Sequence& s3 = kSequences[2];
    room.Call(s3.object, s3.cls, s3.trigger);
    // Half a second lets the first step run and leaves the other eight pending. Had they outlived
    // the reload, panel 8 would go off and sound 4 would play within the 300 frames that follow.
    room.Frames(30);
    room.Reload();
    room.Frames(5 * 60);
    EXPECT_TRUE(room.Active(Panel(s3, 8))) << "the new room's overlays stay as authored";
    EXPECT_TRUE(room.Sounds().empty());
    // Flag 112 survives the reload in the FlagManager, so this trigger must not move the view to
    // stage 39.
    room.Call(s3.object, s3.cls, s3.trigger);
    EXPECT_EQ(room.Stage(), 1) << "played once per game: the continued room treats it as done";
}

}  // namespace
