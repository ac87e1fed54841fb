// The strip positions and flag ranges that the soak, the solver and the driver read the room
// through: a wrong answer there would let a broken room pass their checks.
#include <gtest/gtest.h>

#include "game/room/room_facts.h"
#include "game/state/flags.h"

namespace {

using namespace game::room;

// The two strips run in opposite directions from the origin. Stage n sits at -2500 * (n - 1), so
// stage 210 is at -522500. Close-up n, counted from 0, sits at 2500 * n. Position 0 is therefore
// the one place where both checks must say yes.
TEST(RoomFacts, StripPositionsThatShowAView) {
    struct Case {
        float x;
        bool stage, closeUp;
        const char* why;
    } cases[] = {
        {0, true, true, "stage 1 and close-up 0 share the origin"},
        {-522500, true, false, "stage 210, the last"},
        {-525000, false, false, "one step past the last stage"},
        {2500, false, true, "a room strip moved right shows nothing"},
        {100000, false, true, "close-up 40, the last"},
        {102500, false, false, "one step past the last close-up"},
        {-2500, true, false, "the closed close-up strip is no close-up"},
        {-1250, false, false, "halfway between two views"},
        {-2500.5f, false, false, "half a unit off"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsStageX(c.x), c.stage) << c.x << ": " << c.why;
        EXPECT_EQ(IsCloseUpX(c.x), c.closeUp) << c.x << ": " << c.why;
    }
    // The round trips tie each position function to its inverse. With 2500 units a view, stage 137
    // lies at -340000.
    EXPECT_EQ(StageAt(StageX(137)), 137);
    EXPECT_EQ(CloseUpAt(CloseUpX(22)), 22);
    // 1 + 1250 / 2500 gives 1.5. The result has to stay unrounded, or a strip stuck halfway would
    // pass for a real stage.
    EXPECT_EQ(StageAt(-1250), 1.5) << "a strip between views reads as a fraction";
}

// The rows probe both edges of each run of flags and the gaps between them. Spent(7) and Spent(8)
// are holes inside a run, so a plain range check from first to last would get them wrong.
TEST(RoomFacts, FlagsNoHandlerSets) {
    struct Case {
        int flag;
        bool neverSet;
        const char* why;
    } cases[] = {
        {game::flag::kNoNetwork, false, "the network flag"},
        {game::flag::Held(1), false, "first held flag"},
        {game::flag::Spent(6), false, "slot 6's items are spent"},
        {game::flag::Spent(7), true, "slot 7's item stays in the bar"},
        {game::flag::Spent(8), true, "slot 8's item stays in the bar"},
        {game::flag::Spent(10), false, "last spent flag"},
        {31, true, "after the slot families"},
        {77, true, "just before the taken flags"},
        {game::flag::kTaken1_1, false, "first taken flag"},
        {game::flag::kTaken10_3, false, "last taken flag"},
        {98, true, "after the taken flags"},
        {103, true, "just before the effect flags"},
        {game::flag::kItem10_1Opened, false, "first effect flag"},
        {game::flag::kPlaced10_2, false, "last effect flag"},
        {129, true, "after the effect flags"},
        {game::flag::kStoryClosed, false, "first presentation flag"},
        {game::flag::kVideoAdShown, false, "last presentation flag"},
        {151, true, "after every flag in use"},
        {255, true, "the last element"},
    };
    for (const auto& c : cases) EXPECT_EQ(NeverSet(c.flag), c.neverSet) << c.flag << ": " << c.why;
}

// The stored element numbers of the flag catalogue.
TEST(RoomFacts, TakenFlagsCountItemsSlotBySlot) {
    // Slots do not all hold three items. Three per slot would put item 3 of slot 4 at 78 + 9 + 2 =
    // 89, but it is 87, and slot 5 follows directly at 88.
    EXPECT_EQ(TakenFlag(1, 1), 78);
    EXPECT_EQ(TakenFlag(4, 3), 87);
    EXPECT_EQ(TakenFlag(5, 1), 88);
    EXPECT_EQ(TakenFlag(9, 2), 94);
    EXPECT_EQ(TakenFlag(10, 2), 96);
}

}  // namespace
