// Item pickups and uses of Moves. Pickups test nothing; each use is checked with its condition
// held and with each of its tests failing in turn, which must leave no trace at all.
#include <algorithm>
#include <array>

#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// Not the destination of any pickup, use or placement here, so staying and moving cannot be
// confused.
constexpr int kParked = 200;
constexpr int stays = kParked;
constexpr float kClosed = -2500;

// Brings an expected list into the form of SetFlagList(): ascending, each flag once. The sort has
// to come first, as std::unique removes only neighbouring duplicates.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Puts the shared room into a known state: exactly the given flags, view parked, close-up closed,
// no pending sounds. The flags are written before the frames, because the loop reads the selection
// flags to decide which frames to show.
void Reset(RoomWorld& room, const std::vector<int>& set) {
    game::FlagManager::Instance()->flags = {};
    for (int n : set) room.F(n) = true;
    room.PutStage(kParked);
    room.World().Find("Room/PanelItems").SetLocalPosition({kClosed, 0, 0});
    // Flags written directly do not update the frames, and ExpectUse checks whether a frame was
    // hidden, so it must be visible to begin with.
    for (int slot = 1; slot <= 10; ++slot) room.SetActive("Room/Bar/Waku" + std::to_string(slot), room.F(10 + slot));
    room.Sounds();
}

// `before` and `after` are whole flag lists, so a pickup that touches anything extra fails.
// `closeUp` is the x of the close-up panel once the item is shown.
struct PickupCase {
    const char* handler;
    std::vector<int> before;  // a later item of a slot arrives when the slot is spent
    std::vector<int> after;
    float closeUp;
    int stage;
};

// A pickup sets the slot's held flag and the item's own taken flag, and clears the slot's spent
// flag so that the slot is usable again. Item1get2zorl turns {1, 78, 21} into {1, 78, 79}: 79 is
// added, 21 goes, and 78 stays because earlier items remain recorded. The exception is
// Item10get2zorl, which keeps flag 20 and leaves the view parked.
const std::vector<PickupCase> kPickups = {
    {"Item1get1zorl", {}, {1, 78}, 0, 15},
    {"Item1get2zorl", {1, 78, 21}, {1, 78, 79}, 2500, 15},
    {"Item1get3zorl", {1, 78, 79, 21}, {1, 78, 79, 80}, 5000, 50},
    {"Item2get1zorl", {}, {2, 81}, 7500, 4},
    {"Item2get2zorl", {2, 81, 22}, {2, 81, 82}, 10000, 44},
    {"Item3get1zorl", {}, {3, 83}, 15000, 66},
    {"Item3get2zorl", {3, 83, 23}, {3, 83, 84}, 17500, 111},
    {"Item4get1zorl", {}, {4, 85}, 22500, 74},
    {"Item4get2zorl", {4, 85, 24}, {4, 85, 86}, 25000, 74},
    {"Item4get3zorl", {4, 85, 86, 24}, {4, 85, 86, 87}, 27500, 130},
    {"Item5get1zorl", {}, {5, 88}, 30000, 153},
    {"Item6get1zorl", {}, {6, 89}, 37500, 55},
    {"Item6get2zorl", {6, 89, 26}, {6, 89, 90}, 40000, 117},
    {"Item7get1zorl", {}, {7, 91}, 45000, 63},
    {"Item8get1zorl", {}, {8, 92}, 52500, 69},
    {"Item9get1zorl", {}, {9, 93}, 62500, 48},
    {"Item9get2zorl", {9, 93, 29}, {9, 93, 94}, 65000, 158},
    {"Item10get1zorl", {}, {10, 95}, 72500, 149},
    {"Item10get2zorl", {10, 95, 104, 20}, {10, 95, 104, 96, 20}, 77500, stays},  // on the close-up; slot stays selected
    {"Item10get3zorl", {10, 95, 96, 30}, {10, 95, 96, 97}, 80000, 106},
};

TEST(Pickups, EveryPickup) {
    RoomWorld room;
    room.Start();
    for (const auto& c : kPickups) {
        SCOPED_TRACE(c.handler);
        Reset(room, c.before);
        room.Moves(c.handler);
        EXPECT_EQ(room.SetFlagList(), Sorted(c.after));
        EXPECT_EQ(room.Sounds(), std::vector<int>{1});
        EXPECT_EQ(room.CloseUpX(), c.closeUp);
        EXPECT_EQ(room.Stage(), c.stage);
    }
}

TEST(Pickups, ASecondCallRepeatsEverythingAndShowsASpentItemAgain) {
    RoomWorld room;
    room.Start();
    // The state after the coin was collected and used up. Since pickups test nothing, calling the
    // handler again clears 29 and brings the spent coin back.
    Reset(room, {9, 93, 94, 29, 109});  // coin 9.2 taken and spent by sequence 2
    room.Moves("Item9get2zorl");
    EXPECT_FALSE(room.F(29));
    EXPECT_EQ(room.Sounds(), std::vector<int>{1});
    EXPECT_EQ(room.Stage(), 158);
}

TEST(Pickups, ReplaceAnOpenCloseUp) {
    RoomWorld room;
    room.Start();
    room.Moves("ITEM7_1");
    // All close-ups sit on one panel, so opening another is just a new x for it and nothing has to
    // be closed first.
    room.Moves("Item8get1zorl");
    EXPECT_EQ(room.CloseUpX(), 52500);
}

enum Result { Stage, CloseUp };

// Describes one use and what it changes. ExpectUse builds the resulting flags from `set`, `effect`
// and `spends`, so a row does not list them itself.
struct UseCase {
    const char* handler;
    // The selection flag, 10 + slot, must come first: ExpectUse works out the slot from set[0], so
    // {15, 88} means slot 5.
    std::vector<int> set;    // the condition's set flags (and whatever the slot holds)
    std::vector<int> clear;  // flags the condition needs clear
    std::vector<int> effect;
    // Spending sets 20 + slot and clears 10 + slot. With 0 the item stays usable and selected.
    int spends;  // slot, 0 for none
    std::vector<int> sounds;
    int stage;         // stays: the view does not move
    float closeUp = kClosed;
    const char* why = "";
};

// The rows leave out the held flags 1 to 10, since a use looks only at the selection, the taken
// flags and the flags in `clear`. Where an effect flag is also in `clear`, as 120 for
// Item5use1zorl, the use blocks its own repetition.
const std::vector<UseCase> kUses = {
    {"Item1use1zorl", {11, 79}, {}, {117}, 1, {4}, 83},
    {"Item1use2zorl", {11, 80}, {}, {}, 0, {4}, 88},
    {"Item1use3zorl", {11, 79}, {80}, {}, 0, {4}, 133, kClosed, "only while 1.2 is the latest item"},
    {"Item1use4zorl", {11, 78}, {}, {125}, 1, {4}, 152},
    {"Item2use1zorl", {12, 81}, {}, {111}, 2, {1}, 38},
    {"Item2use2zorl", {12, 82}, {}, {124}, 0, {34}, 136},
    {"Item3use1zorl", {13, 84}, {}, {119}, 3, {23}, 98},
    {"Item4use1zorl", {14, 85}, {86, 87}, {110}, 0, {1}, 23},
    {"Item4use2zorl", {14, 87}, {}, {113}, 0, {9, 14}, 47, kClosed, "two sounds, in order"},
    {"Item4use3zorl", {14, 86}, {}, {122}, 4, {1, 32}, 128},
    {"Item5use1zorl", {15, 88}, {120}, {120}, 5, {26}, stays, kClosed, "shows through the scenery"},
    {"Item5use2zorl", {15, 88}, {120}, {120}, 5, {26}, 107},
    {"Item5use3zorl", {15, 88}, {105, 123}, {105}, 0, {1}, stays, 32500, "changes the close-up, not the room"},
    {"Item6use1zorl", {16, 90}, {}, {118}, 6, {23}, 91},
    {"Item7use1zorl", {17, 91}, {}, {106}, 0, {9}, 10},
    {"Item8use1zorl", {18, 92}, {104}, {104}, 0, {1}, stays, 75000, "applied to the open close-up of 10.1"},
    {"Item9use1zorl", {19, 93}, {}, {110}, 0, {1}, 23, kClosed, "same effect as Item4use1zorl"},
    {"Item10use1zorl", {20, 97}, {}, {121}, 10, {31}, 120},
};

// Works out the expected flags and compares the complete list. For Item5use1zorl, {15, 88} gains
// 120 from the effect and 25 from spending, then loses 15, which leaves {25, 88, 120}.
void ExpectUse(RoomWorld& room, const UseCase& c, const std::vector<int>& start) {
    Reset(room, start);
    room.Moves(c.handler);
    std::vector<int> after = start;
    after.insert(after.end(), c.effect.begin(), c.effect.end());
    if (c.spends) {
        after.push_back(20 + c.spends);
        std::erase(after, 10 + c.spends);
    }
    EXPECT_EQ(room.SetFlagList(), Sorted(after));
    EXPECT_EQ(room.Sounds(), c.sounds);
    EXPECT_EQ(room.Stage(), c.stage);
    EXPECT_EQ(room.CloseUpX(), c.closeUp);
    // The selected slot's frame: hidden when the item is spent, still shown otherwise.
    int slot = c.set[0] - 10;
    // Reset showed this frame because the slot was selected, so a hidden frame is the handler's
    // doing.
    EXPECT_EQ(room.Active("Room/Bar/Waku" + std::to_string(slot)), c.spends == 0);
}

// The counterpart of ExpectUse: the flags, sounds, stage and close-up must all equal what Reset
// put there, so a use that tests its condition too late is caught by any partial change.
void ExpectNothing(RoomWorld& room, const char* handler, const std::vector<int>& start) {
    Reset(room, start);
    room.Moves(handler);
    EXPECT_EQ(room.SetFlagList(), Sorted(start));
    EXPECT_TRUE(room.Sounds().empty());
    EXPECT_EQ(room.Stage(), kParked);
    EXPECT_EQ(room.CloseUpX(), kClosed);
}

TEST(Uses, ConditionHeld) {
    RoomWorld room;
    room.Start();
    for (const auto& c : kUses) {
        SCOPED_TRACE(std::string(c.handler) + " " + c.why);
        ExpectUse(room, c, c.set);
    }
}

TEST(Uses, EachTestFailingLeavesNoTrace) {
    RoomWorld room;
    room.Start();
    for (const auto& c : kUses) {
        // Drops one required flag at a time and keeps the rest, so each flag is shown to be
        // necessary by itself.
        for (size_t i = 0; i < c.set.size(); ++i) {
            std::vector<int> start = c.set;
            start.erase(start.begin() + static_cast<long>(i));
            SCOPED_TRACE(std::string(c.handler) + " without flag " + std::to_string(c.set[i]));
            ExpectNothing(room, c.handler, start);
        }
        // The reverse for flags that must be clear: all required flags hold and a single blocking
        // one is added. Item5use3zorl gets four runs in total: without 15, without 88, with 105
        // and with 123.
        for (int n : c.clear) {
            std::vector<int> start = c.set;
            start.push_back(n);
            SCOPED_TRACE(std::string(c.handler) + " with flag " + std::to_string(n));
            ExpectNothing(room, c.handler, start);
        }
    }
}

TEST(Uses, AnotherSlotSelectedDoesNothing) {
    RoomWorld room;
    room.Start();
    // Item 7.1 is taken (91) but slot 8 is the selected one (18), so having the item is not
    // enough; the next line does the same with slots 2 and 3.
    ExpectNothing(room, "Item7use1zorl", {8, 91, 92, 18});
    ExpectNothing(room, "Item2use1zorl", {2, 81, 3, 83, 13});
}

TEST(Uses, FifthItemSpentOnceBetweenItsTwoUses) {
    RoomWorld room;
    room.Start();
    Reset(room, {5, 88, 15});
    // Sets 120 and spends the item, which also clears 15; the check that follows empties the sound
    // list, so the last check covers only the two later attempts.
    room.Moves("Item5use2zorl");
    EXPECT_EQ(room.Sounds(), std::vector<int>{26});
    room.F(15) = true;  // even selected again, the second use finds flag 120
    room.Moves("Item5use1zorl");
    room.Moves("Item5use2zorl");
    EXPECT_TRUE(room.Sounds().empty());
}

TEST(Uses, ItemEightAppliedOnce) {
    RoomWorld room;
    room.Start();
    Reset(room, {8, 92, 18, 10, 95});
    room.Moves("Item8use1zorl");
    // Closes the panel by hand so that a second opening would be noticed.
    room.World().Find("Room/PanelItems").SetLocalPosition({kClosed, 0, 0});
    // The item was not spent and is still selected, so only flag 104, set by the first use, can
    // refuse this one. The single sound 1 belongs to the first use.
    room.Moves("Item8use1zorl");
    EXPECT_EQ(room.Sounds(), std::vector<int>{1});
    EXPECT_EQ(room.CloseUpX(), kClosed);
}

TEST(Uses, TorchNeverLitAgainAfterSequenceFive) {
    RoomWorld room;
    room.Start();
    // The torch is selected, taken and unlit, since 105 is clear, so flag 123 alone is what
    // refuses.
    ExpectNothing(room, "Item5use3zorl", {5, 88, 15, 123});
}

// The three pieces go in in any order; whichever is third gives sound 4 and stage 157.
TEST(Placements, AnyOrder) {
    struct Piece {
        const char* handler;
        std::vector<int> selectedAndTaken;
        int own, slot;
    };
    // `own` is the flag that records the piece as placed; the same three, 126 to 128, are what
    // Idou36zorl needs to reach stage 157.
    const std::array<Piece, 3> pieces{{{"Item3use2zorl", {3, 13, 83}, 127, 3},
                                       {"Item6use2zorl", {6, 16, 89}, 126, 6},
                                       {"Item10use2zorl", {10, 20, 96}, 128, 10}}};
    // std::next_permutation stops at the last ordering, so it has to start from ascending order to
    // go through all six. The do-while makes sure the starting order is tried too.
    std::array<int, 3> order{0, 1, 2};
    RoomWorld room;
    room.Start();
    do {
        SCOPED_TRACE(testing::PrintToString(order));
        // Only at the start of an order: within one, the placement flags must accumulate from step
        // to step, as the third piece is recognised by the other two.
        Reset(room, {});
        for (size_t step = 0; step < 3; ++step) {
            const Piece& p = pieces[static_cast<size_t>(order[step])];
            for (int n : p.selectedAndTaken) room.F(n) = true;
            // Shown by hand, as selecting through the flag does not do it; without this the hidden
            // frame below would prove nothing.
            room.SetActive("Room/Bar/Waku" + std::to_string(p.slot), true);
            room.Moves(p.handler);
            EXPECT_TRUE(room.F(p.own));
            EXPECT_TRUE(room.F(20 + p.slot)) << "spent";
            EXPECT_FALSE(room.F(10 + p.slot)) << "no longer selected";
            EXPECT_FALSE(room.Active("Room/Bar/Waku" + std::to_string(p.slot)));
            // The check on Sounds() also empties the list, so each step is judged by its own
            // sound. The first two pieces give the ordinary sound and leave the view alone.
            if (step < 2) {
                EXPECT_EQ(room.Sounds(), std::vector<int>{1});
                EXPECT_EQ(room.Stage(), kParked);
            } else {
                EXPECT_EQ(room.Sounds(), std::vector<int>{4});
                EXPECT_EQ(room.Stage(), 157);
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Placements, ConditionFailingDoesNothing) {
    RoomWorld room;
    room.Start();
    // The two other pieces count as placed in each of these calls, so a wrongly accepted piece
    // would be the third and show up as sound 4 and stage 157 as well.
    ExpectNothing(room, "Item3use2zorl", {3, 83, 126, 128});        // slot 3 not selected
    ExpectNothing(room, "Item6use2zorl", {6, 16, 127, 128});        // item 6.1 not taken
    ExpectNothing(room, "Item10use2zorl", {10, 20, 95, 126, 127});  // item 10.2 not taken
}

// Taken flags are never cleared: an unguarded use also takes the slot's later item.
TEST(Uses, UnguardedUseAcceptsTheSlotsLaterItem) {
    RoomWorld room;
    room.Start();
    // Item 1.3 is in the slot (80), but 79 is still set from item 1.2, and 79 with the selection
    // 11 is all that Item1use1zorl looks at.
    Reset(room, {1, 11, 78, 79, 80});
    room.Moves("Item1use1zorl");
    EXPECT_TRUE(room.F(117));
    EXPECT_TRUE(room.F(21));
    EXPECT_EQ(room.Stage(), 83);
    // Whereas the guarded one refuses once item 1.3 is in.
    ExpectNothing(room, "Item1use3zorl", {1, 11, 78, 79, 80});
}

}  // namespace
