// The inventory bar: slot taps and selection frames (ItemWaku), whether each icon shows
// (IconShowDel) and which picture layer it uncovers (ItemIcon), all recomputed from the flags.
#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// Slots run from 1 to 10 and the number is appended unpadded, so slot 3 has the frame
// "Room/Bar/Waku3"; the handler names built in the tap test pad it to two digits instead.
std::string Frame(int slot) { return "Room/Bar/Waku" + std::to_string(slot); }
std::string Icon(int slot) { return "Room/Bar/Item" + std::to_string(slot); }

// `set` holds the flags a case starts with. Slot n is held by flag n, selected by flag 10 + n and
// spent by flag 20 + n, so {5, 15, 25} is slot 5 held, selected and spent at once.
struct TapCase {
    int slot;
    std::vector<int> set;
    bool selectedAfter;
    std::vector<int> sounds;
    const char* why;
};

// A tap works only on a slot that is held and not spent. Slot 3 fails the first test, slots 4 and
// 5 the second, and slot 5 keeps its selection because a refused tap changes nothing in either
// direction.
const std::vector<TapCase> kTaps = {
    {1, {1}, true, {}, "slot 1 selects silently"},
    {1, {1, 11}, false, {}, "and deselects silently"},
    {2, {2}, true, {8}, "the other slots click"},
    {2, {2, 12}, false, {8}, ""},
    {10, {10}, true, {8}, ""},
    {10, {10, 20}, false, {8}, ""},
    {3, {}, false, {}, "empty: nothing"},
    {4, {4, 24}, false, {}, "spent: nothing"},
    {5, {5, 15, 25}, true, {}, "spent while selected: a tap cannot clear it either"},
};

TEST(SlotTaps, SelectDeselectAndRefuse) {
    RoomWorld room;
    room.Start();
    for (const auto& c : kTaps) {
        SCOPED_TRACE(std::to_string(c.slot) + ": " + c.why);
        // One room serves all the cases, so the flags of the previous case have to be wiped first.
        game::FlagManager::Instance()->flags = {};
        for (int n : c.set) room.F(n) = true;
        // Writing a flag directly does not touch the frame, so the frame is set to match by hand;
        // otherwise a refused tap would be judged against whatever the last case left.
        room.SetActive(Frame(c.slot), room.F(10 + c.slot));
        // Sounds() returns what was played since the last call and starts a new list, so this call
        // discards earlier sounds.
        room.Sounds();
        char handler[16];
        // %02d gives ITEM03waku for slot 3 and ITEM10waku for slot 10, ten characters and a
        // terminator at most, which fits the buffer.
        std::snprintf(handler, sizeof handler, "ITEM%02dwaku", c.slot);
        room.Call("Controller", "ItemWaku", handler);
        EXPECT_EQ(room.F(10 + c.slot), c.selectedAfter);
        EXPECT_EQ(room.Active(Frame(c.slot)), c.selectedAfter);
        EXPECT_EQ(room.Sounds(), c.sounds);
    }
}

TEST(SlotTaps, SelectingOneDeselectsTheOthers) {
    RoomWorld room;
    room.Start({3, 7});
    // Slot 7 is selected first so that the tap on slot 3 has a selection to take over; both are
    // held, as a tap requires.
    room.Call("Controller", "ItemWaku", "ITEM07waku");
    room.Call("Controller", "ItemWaku", "ITEM03waku");
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_EQ(room.F(10 + slot), slot == 3) << slot;
        EXPECT_EQ(room.Active(Frame(slot)), slot == 3) << slot;
    }
}

TEST(SlotTaps, OnAndOffActWithoutTests) {
    RoomWorld room;
    room.Start();
    room.Call("Controller", "ItemWaku", "ITEM06wakuON");
    EXPECT_TRUE(room.F(16)) << "even on an empty slot";
    EXPECT_TRUE(room.Active(Frame(6)));
    room.Call("Controller", "ItemWaku", "ITEM02wakuON");
    room.Call("Controller", "ItemWaku", "ITEM02wakuOFF");
    EXPECT_FALSE(room.F(12));
    EXPECT_FALSE(room.F(16)) << "selecting slot 2 cleared slot 6";
    EXPECT_FALSE(room.Active(Frame(2)));
    EXPECT_TRUE(room.Sounds().empty());
}

TEST(CloseControl, ClosesClearsAndClicksEvenWithNothingOpen) {
    RoomWorld room;
    room.Start({9});
    room.Call("Controller", "ItemWaku", "ITEM09wakuON");
    // The close-up is already at its closed position here, so the click and the cleared selection
    // cannot depend on one being open.
    room.Call("Controller", "ItemWaku", "ITEM_CLOSE");
    EXPECT_EQ(room.Sounds(), std::vector<int>{8});
    EXPECT_EQ(room.CloseUpX(), -2500);
    EXPECT_FALSE(room.F(19));
    EXPECT_FALSE(room.Active(Frame(9)));

    room.Moves("ITEM4_2");
    room.Call("Controller", "ItemWaku", "ITEM_CLOSE");
    EXPECT_EQ(room.CloseUpX(), -2500);
}

TEST(RoomEntry, NoSelectionSurvivesALoad) {
    RoomWorld room;
    room.Start({1, 2, 11, 12, 20});  // stored as saved with selections
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_FALSE(room.F(10 + slot)) << slot;
        EXPECT_FALSE(room.Active(Frame(slot))) << slot;
    }
    EXPECT_TRUE(room.F(1));
    EXPECT_TRUE(room.F(2));
}

// Slot icons: shown exactly while held and not spent, from the first frame of the room.
TEST(SlotIcons, FollowHeldAndSpent) {
    RoomWorld room;
    room.Start({1, 2, 22, 23, 7, 8});
    // Icons are recomputed once per frame, unlike the frames around the slots, which change within
    // the ItemWaku call itself.
    room.Frames(1);
    // Slot 2 is held but spent (2 and 22) and slot 3 is spent but not held (23 alone), so both are
    // hidden; 1, 7 and 8 are held and unspent.
    const bool shown[] = {true, false, false, false, false, false, true, true, false, false};
    for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(room.Active(Icon(slot)), shown[slot - 1]) << slot;

    room.Moves("Item9get1zorl");
    room.Frames(1);
    EXPECT_TRUE(room.Active(Icon(9))) << "one frame after the pickup";
    room.F(19) = true;
    room.Moves("Item9use1zorl");  // does not spend
    room.Call("Room/Seq1", "ZorlAmime1", "Anime1");
    room.Frames(1);
    EXPECT_FALSE(room.Active(Icon(9))) << "one frame after sequence 1 spent it";
}

struct LayerCase {
    const char* layer;
    int flag;
};

// Each layer hides once the slot's next item is taken, and stays hidden.
TEST(SlotIcons, LayersUncoverTheLatestItem) {
    // Each flag is the taken flag of the item that replaces the layer's picture: taking item 1.2
    // sets 79 and hides Icon1_1, and taking item 1.3 sets 80 and hides Icon1_2.
    const std::vector<LayerCase> layers = {
        {"Item1/Icon1_1", 79}, {"Item1/Icon1_2", 80}, {"Item2/Icon2_1", 82},   {"Item3/Icon3_1", 84},
        {"Item4/Icon4_1", 86}, {"Item4/Icon4_2", 87}, {"Item6/Icon6_1", 90},   {"Item9/Icon9_1", 94},
        {"Item10/Icon10_1", 96}, {"Item10/Icon10_2", 97},
    };
    for (const auto& l : layers) {
        SCOPED_TRACE(l.layer);
        // A hidden layer does not come back, so each row gets a room of its own.
        RoomWorld room;
        room.Start();
        room.Frames(2);
        const std::string path = std::string("Room/Bar/") + l.layer;
        EXPECT_TRUE(room.Active(path)) << "all layers start shown";
        room.F(l.flag) = true;
        room.Frames(1);
        EXPECT_FALSE(room.Active(path));
        room.F(l.flag) = false;
        room.Frames(1);
        EXPECT_FALSE(room.Active(path)) << "a clear flag leaves the layer as it is";
    }
}

TEST(SlotIcons, TorchLayerFollowsItsLitStateBothWays) {
    RoomWorld room;
    room.Start({5, 88});
    room.Frames(1);
    EXPECT_TRUE(room.Active("Room/Bar/Item5/Icon5_1"));
    // Flag 105 is the lit state. This layer is driven in both directions, so clearing the flag
    // must show it again, where the layers in the table above would stay hidden.
    room.F(105) = true;
    room.Frames(1);
    EXPECT_FALSE(room.Active("Room/Bar/Item5/Icon5_1"));
    room.Call("Room/Seq5", "ZorlAmime5", "Anime5");  // clears 105
    room.Frames(1);
    EXPECT_TRUE(room.Active("Room/Bar/Item5/Icon5_1")) << "back to its first picture";
}

}  // namespace
