// The stage and close-up operations: every copy of a stage or close-up, on whichever class,
// lands on the same strip position.
#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// Covers both ends of the strip and a repeated call. The whole vector is compared, so a handler
// that shifted y or z would fail too.
TEST(Stages, EndsAndRepeats) {
    RoomWorld room;
    room.Start();
    room.Moves("STAGE210");
    EXPECT_EQ(room.World().Find("Room/PanelRooms").LocalPosition(), (engine::Vec3{-522500, 0, 0}));
    room.Moves("STAGE001");
    EXPECT_EQ(room.World().Find("Room/PanelRooms").LocalPosition(), (engine::Vec3{0, 0, 0}));
    // Calling the same stage twice shows that the handler sets an absolute position. One that
    // moved the strip by a distance would end at -70000 instead of 14 * -2500 = -35000.
    room.Moves("STAGE015");
    room.Moves("STAGE015");
    EXPECT_EQ(room.World().Find("Room/PanelRooms").LocalPosition(), (engine::Vec3{-35000, 0, 0}));
    // Changing the view is all a stage handler may do: it plays no sound and sets no flag.
    EXPECT_TRUE(room.Sounds().empty());
    EXPECT_TRUE(room.SetFlagList().empty());
}

TEST(Stages, EveryStageHandlerOfMoves) {
    RoomWorld room;
    room.Start();
    char name[16];
    // Names are padded to three digits, as in STAGE007. Each pass starts from the stage before it,
    // so a handler that does nothing leaves the wrong number and fails. A position between stages
    // reads as 0 and fails as well.
    for (int n = 1; n <= 210; ++n) {
        std::snprintf(name, sizeof name, "STAGE%03d", n);
        room.Moves(name);
        EXPECT_EQ(room.Stage(), n) << name;
    }
}

// The locks' and sequences' own stage handlers, with the strip positions they must reach.
TEST(Stages, OwnCopiesOnLocksAndSequences) {
    struct Copy {
        const char* object;
        const char* cls;
        const char* handler;
        float x;
    };
    // The positions are written out rather than computed, so a mistake in a shared formula could
    // not hide here. STAGE054 is 53 steps of 2500 from the origin, which gives -132500.
    const Copy copies[] = {
        {"Room/Lock1", "Zorlbox1Answer", "STAGE054", -132500}, {"Room/Lock2", "Zorlbox2Answer", "STAGE065", -160000},
        {"Room/Lock3", "Zorlbox3Answer", "STAGE068", -167500}, {"Room/Lock4", "Zorlbox4Answer", "STAGE123", -305000},
        {"Room/Seq1", "ZorlAmime1", "STAGE016", -37500},       {"Room/Seq1", "ZorlAmime1", "STAGE017", -40000},
        {"Room/Seq2", "ZorlAmime2", "STAGE018", -42500},       {"Room/Seq2", "ZorlAmime2", "STAGE019", -45000},
        {"Room/Seq3", "ZorlAmime3", "STAGE039", -95000},       {"Room/Seq3", "ZorlAmime3", "STAGE040", -97500},
        {"Room/Seq4", "ZorlAmime4", "STAGE077", -190000},      {"Room/Seq4", "ZorlAmime4", "STAGE078", -192500},
        {"Room/Seq4", "ZorlAmime4", "STAGE079", -195000},      {"Room/Seq4", "ZorlAmime4", "STAGE080", -197500},
        {"Room/Seq4", "ZorlAmime4", "STAGE081", -200000},      {"Room/Seq4", "ZorlAmime4", "STAGE082", -202500},
        {"Room/Seq5", "ZorlAmime5", "STAGE147", -365000},      {"Room/Seq5", "ZorlAmime5", "STAGE148", -367500},
    };
    RoomWorld room;
    room.Start();
    for (const auto& c : copies) {
        // None of the rows leads to stage 1, so starting there shows that the handler really moved
        // the strip.
        room.PutStage(1);
        room.Call(c.object, c.cls, c.handler);
        EXPECT_EQ(room.World().Find("Room/PanelRooms").LocalPosition(), (engine::Vec3{c.x, 0, 0}))
            << c.cls << "." << c.handler;
        // The strip already stands at the target after the first call. Without going back to stage
        // 1, the handler on Moves would pass even if it did nothing.
        room.PutStage(1);
        room.Moves(c.handler);
        EXPECT_EQ(room.World().Find("Room/PanelRooms").LocalPosition().x, c.x) << "Moves." << c.handler;
    }
}

// All 41 close-ups, on Moves and on MoveAboutItems alike.
TEST(CloseUps, EveryOperationOnBothClasses) {
    // Close-ups are numbered in one run across the slots, 2500 units apart. Slots 1 to 7 have
    // three each, slots 8 and 9 have four and slot 10 has twelve. ITEM10_1 therefore comes after
    // 29 others, at 29 * 2500 = 72500, and a new close-up in an early slot would shift all those
    // behind it.
    const std::vector<std::pair<const char*, float>> closeUps = {
        {"ITEM1_1", 0},       {"ITEM1_2", 2500},    {"ITEM1_3", 5000},    {"ITEM2_1", 7500},    {"ITEM2_2", 10000},
        {"ITEM2_3", 12500},   {"ITEM3_1", 15000},   {"ITEM3_2", 17500},   {"ITEM3_3", 20000},   {"ITEM4_1", 22500},
        {"ITEM4_2", 25000},   {"ITEM4_3", 27500},   {"ITEM5_1", 30000},   {"ITEM5_2", 32500},   {"ITEM5_3", 35000},
        {"ITEM6_1", 37500},   {"ITEM6_2", 40000},   {"ITEM6_3", 42500},   {"ITEM7_1", 45000},   {"ITEM7_2", 47500},
        {"ITEM7_3", 50000},   {"ITEM8_1", 52500},   {"ITEM8_2", 55000},   {"ITEM8_3", 57500},   {"ITEM8_4", 60000},
        {"ITEM9_1", 62500},   {"ITEM9_2", 65000},   {"ITEM9_3", 67500},   {"ITEM9_4", 70000},   {"ITEM10_1", 72500},
        {"ITEM10_2", 75000},  {"ITEM10_3", 77500},  {"ITEM10_4", 80000},  {"ITEM10_5", 82500},  {"ITEM10_6", 85000},
        {"ITEM10_7", 87500},  {"ITEM10_8", 90000},  {"ITEM10_9", 92500},  {"ITEM10_10", 95000}, {"ITEM10_11", 97500},
        {"ITEM10_12", 100000},
    };
    RoomWorld room;
    room.Start();
    // -2500 is the closed position, one step before the first close-up.
    EXPECT_EQ(room.CloseUpX(), -2500) << "the room opens with no close-up";
    for (const auto& [name, x] : closeUps) {
        for (const char* cls : {"Moves", "MoveAboutItems"}) {
            // Closes the strip before each call, so the second class cannot pass on the position
            // the first one left behind.
            room.World().Find("Room/PanelItems").SetLocalPosition({-2500, 0, 0});
            room.Call("Controller", cls, name);
            EXPECT_EQ(room.World().Find("Room/PanelItems").LocalPosition(), (engine::Vec3{x, 0, 0}))
                << cls << "." << name;
        }
    }
    // Checked once at the end, so it covers all 82 calls: opening a close-up is silent.
    EXPECT_TRUE(room.Sounds().empty());
}

}  // namespace
