// The four combination locks: symbols wrap, a wrong row plays the failure sound and changes
// nothing, the right row plays success and shows the opened view (lock 4 also sets flag 121).
#include "engine/ui.h"
#include "game/puzzles/combination_locks.h"
#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// `combination` has one entry per button, each from 0 to `symbols` - 1, which is also the number
// of presses that dials it from a fresh lock. `right` and `wrong` are sounds, `opened` is the
// stage shown on success.
struct Lock {
    const char* object;
    const char* cls;
    int buttons, symbols;
    std::vector<int> combination;
    int right, wrong, opened;
};

// Each combination has at least one entry that is not 0, so an untouched lock must refuse. Lock 3
// ends in 0, which gives its last button a test of its own below.
const std::vector<Lock> kLocks = {
    {"Room/Lock1", "Zorlbox1Answer", 4, 4, {3, 3, 2, 3}, 4, 5, 54},
    {"Room/Lock2", "Zorlbox2Answer", 4, 5, {2, 3, 1, 4}, 4, 5, 65},
    {"Room/Lock3", "Zorlbox3Answer", 6, 4, {2, 1, 3, 2, 1, 0}, 4, 5, 68},
    {"Room/Lock4", "Zorlbox4Answer", 4, 10, {7, 3, 6, 9}, 29, 30, 123},
};

// Handler names count buttons from 1, while Symbols() and `combination` count from 0: button 2 is
// entry 1.
void Press(RoomWorld& room, const Lock& l, int button, int times) {
    for (int i = 0; i < times; ++i) room.Call(l.object, l.cls, "PushBotton" + std::to_string(button));
}

// The lock has to be the first component of its object: with another class there the cast gives
// null and the call through it is undefined. Callers read the reference at once and do not keep
// it.
const std::vector<int>& Symbols(RoomWorld& room, const Lock& l) {
    return dynamic_cast<game::CombinationLock*>(room.World().Find(l.object).Components().front().get())->Symbols();
}

// Follows the button's child object, B1 and up, to its image and turns the picture held there into
// an asset path, so the test sees what is displayed and not just the stored symbol.
std::string PictureOf(RoomWorld& room, const Lock& l, int button) {
    auto* image =
        room.World().Find(std::string(l.object) + "/B" + std::to_string(button)).GetComponent<engine::Image>();
    return room.World().Assets().PicturePath(image->picture);
}

TEST(Locks, EachPressStepsTheSymbolAndItsPictureAndWraps) {
    for (const auto& l : kLocks) {
        SCOPED_TRACE(l.cls);
        RoomWorld room;
        room.Start();
        Press(room, l, 2, 1);
        EXPECT_EQ(Symbols(room, l)[1], 1);
        EXPECT_EQ(PictureOf(room, l, 2), "art/symbol1.png");
        EXPECT_EQ(room.Sounds(), std::vector<int>{3});
        // One press has been made already, so `symbols` - 1 more complete the round: on lock 2, 1
        // + 4 = 5 presses lead from 0 back to 0.
        Press(room, l, 2, l.symbols - 1);
        EXPECT_EQ(Symbols(room, l)[1], 0) << "a full round comes back to the first symbol";
        EXPECT_EQ(PictureOf(room, l, 2), "art/symbol0.png");
        // The first press's sound was consumed by the check above, leaving `symbols` - 1 entries.
        // The parentheses matter: braces would make a list of two numbers instead of that many
        // copies of 3.
        EXPECT_EQ(room.Sounds(), std::vector<int>(static_cast<size_t>(l.symbols - 1), 3));
        EXPECT_EQ(Symbols(room, l), std::vector<int>(static_cast<size_t>(l.buttons), 0)) << "other buttons untouched";
    }
}

TEST(Locks, RightAndWrongAnswers) {
    for (const auto& l : kLocks) {
        SCOPED_TRACE(l.cls);
        RoomWorld room;
        room.Start();
        // Stage 50 is no lock's opened view, so a move caused by an answer cannot be missed.
        room.PutStage(50);
        room.Call(l.object, l.cls, "AnswerButton");
        EXPECT_EQ(room.Sounds(), std::vector<int>{l.wrong}) << "no combination is all zeros";
        EXPECT_EQ(room.Stage(), 50);

        for (int b = 1; b <= l.buttons; ++b) Press(room, l, b, l.combination[static_cast<size_t>(b - 1)]);
        // On lock 1 this wraps the first symbol from 3 to 0; on lock 4 it goes from 7 to 8.
        Press(room, l, 1, 1);  // one off on the first button
        room.Sounds();
        room.Call(l.object, l.cls, "AnswerButton");
        EXPECT_EQ(room.Sounds(), std::vector<int>{l.wrong});
        EXPECT_EQ(room.Stage(), 50);
        std::vector<int> expected = l.combination;
        // The same wrap as in the lock: (3 + 1) % 4 = 0 for lock 1, (7 + 1) % 10 = 8 for lock 4.
        expected[0] = (expected[0] + 1) % l.symbols;
        EXPECT_EQ(Symbols(room, l), expected) << "a wrong answer leaves the symbols as they were";
        EXPECT_TRUE(room.SetFlagList().empty());

        // Buttons only step forward, so undoing one press takes the rest of the round: lock 4 goes
        // from 8 by 9 presses to 17 % 10 = 7.
        Press(room, l, 1, l.symbols - 1);
        room.Sounds();
        room.Call(l.object, l.cls, "AnswerButton");
        EXPECT_EQ(room.Sounds(), std::vector<int>{l.right});
        EXPECT_EQ(room.Stage(), l.opened);
        EXPECT_EQ(Symbols(room, l), l.combination) << "the row is not reset";
        EXPECT_EQ(room.SetFlagList(),
                  std::string(l.cls) == "Zorlbox4Answer" ? std::vector<int>{121} : std::vector<int>{});

        room.PutStage(50);
        // No button is pressed in between, so this passes only because the row kept its symbols.
        room.Call(l.object, l.cls, "AnswerButton");
        EXPECT_EQ(room.Stage(), l.opened) << "opens again at once";
    }
}

TEST(Locks, LockThreeOpensOnlyWithItsLastButtonOnTheFirstSymbol) {
    const Lock& l = kLocks[2];
    RoomWorld room;
    room.Start();
    // The sixth button is left on 0, its right value; the loop then steps it through 1, 2 and 3
    // with the other five correct, so only that button can cause the refusals.
    for (int b = 1; b <= 5; ++b) Press(room, l, b, l.combination[static_cast<size_t>(b - 1)]);
    for (int value = 1; value <= 3; ++value) {
        Press(room, l, 6, 1);
        room.PutStage(67);
        room.Call(l.object, l.cls, "AnswerButton");
        EXPECT_EQ(room.Stage(), 67) << "sixth button on " << value;
    }
    Press(room, l, 6, 1);  // the fourth press brings it back to 0
    room.Call(l.object, l.cls, "AnswerButton");
    EXPECT_EQ(room.Stage(), 68);
}

TEST(Locks, LockFourWithFlagAlreadySet) {
    const Lock& l = kLocks[3];
    RoomWorld room;
    // Flag 121 is a result of opening, not a condition: with it already set the lock still plays
    // its success sound and moves the view.
    room.Start({121});
    for (int b = 1; b <= 4; ++b) Press(room, l, b, l.combination[static_cast<size_t>(b - 1)]);
    room.Sounds();
    room.Call(l.object, l.cls, "AnswerButton");
    EXPECT_TRUE(room.F(121));
    EXPECT_EQ(room.Sounds(), std::vector<int>{29});
    EXPECT_EQ(room.Stage(), 123);
}

TEST(Locks, AReloadStartsEveryLockAtZeroAgain) {
    RoomWorld room;
    room.Start();
    for (const auto& l : kLocks) Press(room, l, 1, 2);
    // Two presses leave every first symbol on 2, as no lock has fewer than four symbols, so the
    // zeros below can only come from the reload.
    room.Reload();
    for (const auto& l : kLocks) {
        EXPECT_EQ(Symbols(room, l), std::vector<int>(static_cast<size_t>(l.buttons), 0)) << l.cls;
        EXPECT_EQ(PictureOf(room, l, 1), "art/symbol0.png") << "the scene's own picture";
    }
}

// A scene that gives a lock fewer buttons than it has is a content fault: reported, no crash.
TEST(Locks, TooFewButtonsInTheSceneIsReported) {
    testing_support::TestWorld w({}, room_testing::kRoomData);
    // Zorlbox1Answer has four buttons, but the scene lists only B1.
    w.AddScene("short", R"({"scene": "short", "objects": [
        {"include": "parts/managers.json"},
        {"name": "B1", "image": {}},
        {"name": "Lock", "components": [{"class": "Zorlbox1Answer", "fields": {"boxButton": ["B1"]}}]}]})");
    w.Start("short");
    w.Frames(1);
    auto* lock = w.Find("Lock").GetComponent<game::Zorlbox1Answer>();
    // The symbol advances even though there is no image to update, which is why entry 1 is
    // expected to be 1 below. The press on button 1 then shows that the lock still works.
    lock->PushBotton(2);
    lock->PushBotton(1);
    EXPECT_EQ(lock->Symbols(), (std::vector<int>{1, 1, 0, 0}));
    // An assertion that stops the test, since the next check reads the first log line and must not
    // index an empty list.
    ASSERT_EQ(w.LogLines().size(), 1u) << "only the missing button is reported";
    EXPECT_NE(w.LogLines()[0].find("lock button 2 has no image or no picture for symbol 1"), std::string::npos)
        << w.LogLines()[0];
}

}  // namespace
