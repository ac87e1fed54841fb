// ImageDel: each effect flag switches its scenery objects one way; a clear flag touches nothing.
#include <set>

#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// Authored states in the fixture: the objects a flag shows start hidden, the others shown.
const std::set<int> kStartHidden = {2, 9, 12, 13, 14};

struct SwitchCase {
    const char* row;
    int flag;
    std::vector<int> hidden, shown;
};

const std::vector<SwitchCase> kRows = {
    {"Del1Zorl", 116, {1, 5, 6}, {}},  {"Del2Zorl", 110, {}, {2}},     {"Del3Zorl", 111, {3}, {}},
    {"Del4Zorl", 112, {4}, {}},        {"Del5Zorl", 115, {7}, {}},     {"Del6Zorl", 120, {8}, {}},
    {"Del7Zorl", 122, {10}, {9}},      {"Del8Zorl", 123, {11}, {}},    {"Del9Zorl", 126, {}, {12}},
    {"Del10Zorl", 127, {}, {13}},      {"Del11Zorl", 128, {}, {14}},
};

std::string Kesi(int n) { return "Room/Scenery/Kesi" + std::to_string(n); }

void ExpectScenery(RoomWorld& room, const std::set<int>& flipped) {
    for (int n = 1; n <= 14; ++n) {
        bool authored = !kStartHidden.count(n);
        EXPECT_EQ(room.Active(Kesi(n)), flipped.count(n) ? !authored : authored) << "Kesi" << n;
    }
}

TEST(Scenery, EachRowInTheFrameAfterItsFlag) {
    for (const auto& r : kRows) {
        SCOPED_TRACE(r.row);
        RoomWorld room;
        room.Start();
        room.Frames(2);
        ExpectScenery(room, {});
        room.F(r.flag) = true;
        room.Frames(1);
        std::set<int> flipped(r.hidden.begin(), r.hidden.end());
        flipped.insert(r.shown.begin(), r.shown.end());
        ExpectScenery(room, flipped);
    }
}

TEST(Scenery, EachRowByItsOwnHandler) {
    RoomWorld room;
    room.Start({116, 122});
    // The refresh has not run yet in this frame: the handlers alone switch their rows.
    ExpectScenery(room, {});
    room.Call("Controller", "ImageDel", "Del7Zorl");
    ExpectScenery(room, {9, 10});
    room.Call("Controller", "ImageDel", "Del3Zorl");  // flag 111 clear
    ExpectScenery(room, {9, 10});
}

TEST(Scenery, AllClearSwitchesNothingEvenAfterAHandMadeChange) {
    RoomWorld room;
    room.Start();
    room.SetActive(Kesi(3), false);  // something else hid it; ImageDel does not fight it
    room.Frames(3);
    ExpectScenery(room, {3});
}

TEST(Scenery, AContinuedGameShowsThePlacementsInItsFirstFrame) {
    RoomWorld room;
    room.Start({126, 127, 128});
    room.Frames(1);
    ExpectScenery(room, {12, 13, 14});
}

}  // namespace
