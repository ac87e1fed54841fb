// The navigation handlers of Moves, one row per branch of each handler's decision list. Every
// case starts from a new game with only the listed flags set and the view parked on stage 200;
// "stays" means the view is still there afterwards.
#include <algorithm>
#include <optional>
#include <set>

#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// No row expects stage 200 as a destination, so a view found there afterwards has certainly not
// been moved by the handler.
constexpr int kParked = 200;
constexpr int stays = kParked;
// The close-up panel's x when nothing is open. Close-ups sit at multiples of 2500 from 0 upwards,
// so -2500 lies one step before the first.
constexpr float kClosed = -2500;

// `set` is the complete starting state: a flag not listed is clear, and a row with an empty list
// exercises the branch for a new game.
struct NavCase {
    const char* handler;
    std::vector<int> set;
    int stage;
    std::vector<int> sounds;
    // Take care with braces here: a bare {} leaves the optional empty and means "flags unchanged",
    // while std::vector<int>{} means "no flag is set afterwards". Idou04zorl with flag 107 needs
    // the second form, because it expects 107 to be cleared.
    std::optional<std::vector<int>> after = std::nullopt;  // flags set afterwards; unchanged if absent
    // Because of this default, a row that says nothing about close-ups still checks that none was
    // opened.
    float closeUp = kClosed;
    const char* why = "";
};

// Rows with several flags pin down the order of a handler's tests. For Idou06zorl, {79, 109} gives
// 15 while {109} gives 19, so 79 is tested before 109; {109, 78} gives 19 and {78, 108} gives 15,
// so the order is 79, 109, 78, 108. Rows such as Idou08zorl with only 112 cover combinations that
// match no branch: its branches want 111 with 112, 111 alone, or neither, so the view stays.
// Idou26zorl tests 114 first, and otherwise clears 121 and 30 and opens a close-up.
const std::vector<NavCase> kCases = {
    {"LRbox1zorl", {110}, 62, {4}},
    {"LRbox1zorl", {}, 56, {}},
    {"LRbox2zorl", {118}, 105, {4}},
    {"LRbox2zorl", {}, 99, {}},
    {"LRbox3brin", {95}, 182, {4}, {}, kClosed, "opens for merely holding item 10.1"},
    {"LRbox3brin", {}, 176, {}},
    {"Idou01zorl", {81}, 4, {}},
    {"Idou01zorl", {}, 3, {}},
    {"Idou02zorl", {106}, 10, {}},
    {"Idou02zorl", {}, 9, {}},
    {"Idou03zorl", {107}, 12, {}},
    {"Idou03zorl", {}, 8, {}},
    {"Idou04zorl", {107}, 7, {}, std::vector<int>{}, kClosed, "switches the light off"},
    {"Idou04zorl", {}, 7, {}},
    {"Idou05zorl", {}, stays, {7, 39, 11}, std::vector<int>{107}, kClosed, "first use: three sounds in order"},
    {"Idou05zorl", {107}, stays, {7}, {}, kClosed, "already on: the click alone"},
    {"Idou06zorl", {79}, 15, {16}},
    {"Idou06zorl", {79, 109}, 15, {16}, {}, kClosed, "key 1.2 taken outranks sequence 2"},
    {"Idou06zorl", {109}, 19, {16}},
    {"Idou06zorl", {109, 78}, 19, {16}, {}, kClosed, "sequence 2 outranks key 1.1"},
    {"Idou06zorl", {78}, 15, {16}},
    {"Idou06zorl", {78, 108}, 15, {16}, {}, kClosed, "key 1.1 outranks sequence 1"},
    {"Idou06zorl", {108}, 17, {16}},
    {"Idou06zorl", {}, 15, {16}},
    {"Idou07zorl", {110}, 23, {}},
    {"Idou07zorl", {}, 22, {}},
    {"Idou08zorl", {111, 112}, 40, {}},
    {"Idou08zorl", {111}, 38, {}},
    {"Idou08zorl", {}, 36, {}},
    {"Idou08zorl", {112}, stays, {}, {}, kClosed, "drained before the key: no effect at all"},
    {"Idou09zorl", {112, 82}, 44, {14}},
    {"Idou09zorl", {112}, 43, {14}},
    {"Idou09zorl", {}, stays, {12}, {}, kClosed, "stays, with the rattle"},
    {"Idou09zorl", {82}, stays, {}},
    {"Idou10zorl", {113, 93}, 48, {14}},
    {"Idou10zorl", {113}, 47, {14}},
    {"Idou10zorl", {}, 45, {}, {}, kClosed, "moves, silently, unlike Idou09zorl"},
    {"Idou10zorl", {93}, stays, {}},
    {"Idou11zorl", {114, 80}, 50, {14}},
    {"Idou11zorl", {114}, 49, {14}},
    {"Idou11zorl", {}, stays, {12}},
    {"Idou11zorl", {80}, stays, {}},
    {"Idou12zorl", {89}, 55, {14}},
    {"Idou12zorl", {}, 53, {}, {}, kClosed, "lock 1 until item 6.1 is taken"},
    {"Idou13zorl", {91}, 63, {14}},
    {"Idou13zorl", {}, 56, {}},
    {"Idou14zorl", {83}, 66, {14}},
    {"Idou14zorl", {}, 64, {}},
    {"Idou15zorl", {92}, 69, {14}},
    {"Idou15zorl", {}, 67, {}},
    {"Idou16zorl", {115, 86}, 74, {16}},
    {"Idou16zorl", {115, 85}, 73, {16}, {}, kClosed, "after sequence 4 only item 4.2 counts"},
    {"Idou16zorl", {115}, 73, {16}},
    {"Idou16zorl", {85}, 74, {16}},
    {"Idou16zorl", {}, 72, {16}},
    {"Idou17zorl", {116, 115}, 82, {}},
    {"Idou17zorl", {116}, 76, {}},
    {"Idou17zorl", {}, 75, {}},
    {"Idou17zorl", {115}, stays, {}},
    {"Idou18zorl", {117}, 85, {21}},
    {"Idou18zorl", {}, 84, {}},
    {"Idou19zorl", {118}, 91, {22}},
    {"Idou19zorl", {}, 90, {22}, {}, kClosed, "sound 22 on both branches"},
    {"Idou20zorl", {97}, 106, {25}},
    {"Idou20zorl", {}, 99, {}},
    {"Idou21zorl", {119}, 98, {}},
    {"Idou21zorl", {}, 97, {}},
    {"Idou22zorl", {120, 84}, 111, {}},
    {"Idou22zorl", {120}, 110, {}},
    {"Idou22zorl", {}, 109, {}},
    {"Idou22zorl", {84}, stays, {}},
    {"Idou23zorl", {90}, 117, {}},
    {"Idou23zorl", {}, 116, {}},
    {"Idou24zorl", {114}, stays, {}, {}, kClosed, "once opened: no sound, no move"},
    {"Idou24zorl", {}, 124, {28}, std::vector<int>{114}},
    {"Idou25zorl", {114}, 124, {}},
    {"Idou25zorl", {}, 122, {}},
    {"Idou26zorl", {114, 121, 30}, stays, {}, {}, kClosed, "bolt thrown: nothing, even with the battery in place"},
    {"Idou26zorl", {10, 97, 121, 30}, 118, {1}, std::vector<int>{10, 97}, 80000,
     "battery back in slot 10, close-up open"},
    {"Idou26zorl", {}, 118, {1}, std::vector<int>{}, 80000},
    {"Idou27zorl", {121}, 120, {}},
    {"Idou27zorl", {}, 118, {}},
    {"Idou28zorl", {122}, 128, {}},
    {"Idou28zorl", {}, 127, {}},
    {"Idou29zorl", {87}, 130, {}},
    {"Idou29zorl", {87, 122}, 130, {}, {}, kClosed, "brass key taken outranks the gear"},
    {"Idou29zorl", {122}, 129, {}},
    {"Idou29zorl", {}, 130, {}},
    {"Idou30zorl", {124, 116}, 137, {33}},
    {"Idou30zorl", {124}, 136, {33}},
    {"Idou30zorl", {}, 135, {33}},
    {"Idou30zorl", {116}, stays, {}},
    {"Idou31zorl", {}, 137, {35}, std::vector<int>{116}},
    {"Idou32zorl", {123}, stays, {}},
    {"Idou32zorl", {}, 145, {}},
    {"Idou33zorl", {123, 95}, 149, {}},
    {"Idou33zorl", {123}, 148, {}},
    {"Idou33zorl", {}, 146, {}},
    {"Idou33zorl", {95}, stays, {}},
    {"Idou34zorl", {125, 88}, 153, {33}},
    {"Idou34zorl", {125}, 152, {33}},
    {"Idou34zorl", {}, 151, {}, {}, kClosed, "moves, silently"},
    {"Idou34zorl", {88}, stays, {}},
    {"Idou35zorl", {94}, stays, {}},
    {"Idou35zorl", {}, 155, {}},
    {"Idou36zorl", {126, 127, 128, 94}, 158, {33}},
    {"Idou36zorl", {126, 127, 128}, 157, {33}},
    {"Idou36zorl", {126, 127, 94}, stays, {12}, {}, kClosed, "one placement missing: rattle and stay"},
    {"Idou36zorl", {127, 128}, stays, {12}},
    {"Idou36zorl", {}, stays, {12}},
};

TEST(Navigation, EveryBranchOfEveryHandler) {
    RoomWorld room;
    room.Start();
    for (const auto& c : kCases) {
        // All rows fail on the same few checks below, so the trace is what tells which handler and
        // flags were involved.
        SCOPED_TRACE(std::string(c.handler) + " with {" + testing::PrintToString(c.set) + "} " + c.why);
        // The room is started once and shared, so flags, stage, close-up and pending sounds are
        // each put back before every row; anything left over would be counted as the work of the
        // next handler.
        game::FlagManager::Instance()->flags = {};
        for (int n : c.set) room.F(n) = true;
        room.PutStage(kParked);
        // Moved directly and not through the close control, which would click and clear the
        // selection.
        room.World().Find("Room/PanelItems").SetLocalPosition({kClosed, 0, 0});
        // Comes last in the preparation so that the list read after the handler holds that
        // handler's sounds alone, in the order played.
        room.Sounds();

        room.Moves(c.handler);

        EXPECT_EQ(room.Stage(), c.stage);
        EXPECT_EQ(room.Sounds(), c.sounds);
        // An absent `after` turns into the starting flags, so every such row also proves that the
        // handler is free of side effects on flags.
        std::vector<int> after = c.after.value_or(c.set);
        // SetFlagList() is compared in ascending order, while rows list flags in the order that
        // reads best, such as {109, 78}.
        std::sort(after.begin(), after.end());
        EXPECT_EQ(room.SetFlagList(), after);
        EXPECT_EQ(room.CloseUpX(), c.closeUp);
    }
}

// The table above and the handlers Moves offers to the scene name the same 39 handlers.
TEST(Navigation, TheTableCoversEveryNavigationHandler) {
    RoomWorld room;
    std::set<std::string> inTable, onMoves;
    // A set, because a handler has several rows and must count once.
    for (const auto& c : kCases) inTable.insert(c.handler);
    room.Start();
    // The names come from the class registration, so a handler added there without a row in the
    // table makes the comparison fail and is printed by name.
    for (const auto& name : room.E().Classes().Find("Moves")->HandlerNames())
        if (name.starts_with("Idou") || name.starts_with("LRbox")) onMoves.insert(name);
    EXPECT_EQ(onMoves, inTable);
    // Comparing the two sets alone would still pass if a handler vanished from both; the fixed
    // count, 36 Idou and 3 LRbox, catches that.
    EXPECT_EQ(onMoves.size(), 39u);
}

TEST(Navigation, EnteringTheRoomSwitchesTheLightOff) {
    RoomWorld room;
    // Both flags are stored as set, but only 107 may be reset by loading; 147 shows that the reset
    // is not a general wipe.
    room.Start({107, 147});  // as saved with the switch on
    EXPECT_FALSE(room.F(107));
    EXPECT_TRUE(room.F(147)) << "only the switch is a passing state";
    // Checks the consequence as well as the flag: with 107 set this handler would go to stage 12.
    room.Moves("Idou03zorl");
    EXPECT_EQ(room.Stage(), 8);
}

TEST(Navigation, SwitchTwiceGivesThreeSoundsThenOne) {
    RoomWorld room;
    room.Start();
    // Any stage would do here; the switch must leave the view where it is.
    room.PutStage(5);
    room.Moves("Idou05zorl");
    // Unlike the table, nothing is reset between the calls, so this one meets the flag 107 that
    // the first call set and adds only the click.
    room.Moves("Idou05zorl");
    EXPECT_EQ(room.Sounds(), (std::vector<int>{7, 39, 11, 7}));
    EXPECT_EQ(room.Stage(), 5);
}

}  // namespace
