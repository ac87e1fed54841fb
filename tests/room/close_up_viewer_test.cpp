// OpenItem1..OpenItem10: the close-up of the selected slot's latest item in its current state,
// or nothing when no row matches.
#include <algorithm>

#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// Checks which close-up a slot's open handler slides into view for a given set of flags. The
// position of the item panel tells the result: each picture has its own x, and kClosed means none
// is shown. The table test resets flags, panel and sounds for each row and then calls the handler;
// the other two tests reach their states through the room's own handlers.
constexpr float kClosed = -2500;
constexpr float nothing = kClosed;

struct OpenCase {
    int slot;
    // Flags set before the call. Slot n counts as selected through flag 10 + n, so {7, 91, 11} has
    // slot 1 selected and OpenItem7 finds no match.
    std::vector<int> set;
    float x;
    const char* why = "";
};

const std::vector<OpenCase> kCases = {
    {1, {11, 78}, 0},
    {1, {11, 78, 79}, 2500},
    {1, {11, 78, 79, 80}, 5000},
    {2, {12, 81}, 7500},
    {2, {12, 81, 82}, 10000},
    {3, {13, 83}, 15000},
    {3, {13, 83, 84}, 17500},
    {4, {14, 85}, 22500},
    {4, {14, 85, 86}, 25000},
    {4, {14, 85, 86, 87}, 27500},
    {5, {15, 88}, 30000},
    {5, {15, 88, 105}, 32500, "lit"},
    {6, {16, 89}, 37500},
    {6, {16, 89, 90}, 40000},
    {7, {17, 91}, 45000},
    {8, {18, 92}, 52500},
    {9, {19, 93}, 62500},
    {9, {19, 93, 94}, 65000},
    {10, {20, 95}, 72500},
    {10, {20, 95, 104}, 75000, "opened with item 8.1"},
    {10, {20, 95, 104, 96}, 77500},
    {10, {20, 95, 104, 96, 97}, 80000},
    // No row matches:
    {1, {1, 78}, nothing, "not selected"},
    {7, {7, 91, 11}, nothing, "another slot selected"},
    {3, {13}, nothing, "selected but nothing taken"},
    {10, {20, 95, 96}, nothing, "tile 10.2 without the canister opened"},
    {10, {20, 95, 104, 97}, nothing, "battery before the tile"},
    {4, {14, 85, 87}, nothing, "4.3 without 4.2"},
    {1, {11, 78, 80}, nothing, "1.3 without 1.2"},
};

TEST(OpenItem, EveryRowAndTheNonMatchingCases) {
    RoomWorld room;
    room.Start();
    for (const auto& c : kCases) {
        SCOPED_TRACE("OpenItem" + std::to_string(c.slot) + " " + testing::PrintToString(c.set) + " " + c.why);
        game::FlagManager::Instance()->flags = {};
        for (int n : c.set) room.F(n) = true;
        // A call without a matching row leaves the panel where it is, so the previous row's
        // picture would otherwise still be showing.
        room.World().Find("Room/PanelItems").SetLocalPosition({kClosed, 0, 0});
        // Reading the sounds also empties the list, so the check after the call hears that call
        // alone.
        room.Sounds();
        room.Call("Controller", "MoveAboutItems", "OpenItem" + std::to_string(c.slot));
        EXPECT_EQ(room.CloseUpX(), c.x);
        EXPECT_TRUE(room.Sounds().empty());
        std::vector<int> expected = c.set;
        // Some rows list flags in the order they are gained, such as 104 before 96, while
        // SetFlagList reports them ascending.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(room.SetFlagList(), expected) << "opening changes no flag, not even the selection";
    }
}

TEST(OpenItem, AnOpenCloseUpStaysWhenTheSlotIsNotSelected) {
    RoomWorld room;
    room.Start({10, 95, 8, 92});
    room.Call("Controller", "ItemWaku", "ITEM10waku");
    room.Call("Controller", "MoveAboutItems", "OpenItem10");
    room.Call("Controller", "ItemWaku", "ITEM08waku");  // selecting another slot keeps the close-up
    room.Call("Controller", "MoveAboutItems", "OpenItem10");
    EXPECT_EQ(room.CloseUpX(), 72500);
    room.Moves("Item8use1zorl");
    EXPECT_EQ(room.CloseUpX(), 75000) << "item 8.1 applied to the open canister";
}

TEST(OpenItem, TorchShowsItsFirstStateAgainAfterSequenceFive) {
    RoomWorld room;
    room.Start({5, 88, 105});
    room.Call("Room/Seq5", "ZorlAmime5", "Anime5");
    room.F(15) = true;
    room.Call("Controller", "MoveAboutItems", "OpenItem5");
    // With flag 105 still set the table gives 32500, so 30000 shows that the sequence has cleared
    // it.
    EXPECT_EQ(room.CloseUpX(), 30000);
}

}  // namespace
