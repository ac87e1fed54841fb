// The look that follows a flag: its picture shows while the flag is set (or clear) however the
// flag changed, a look inside another shows only while both hold, and a look never writes a flag.
#include <gtest/gtest.h>

#include "game/state/flag_manager.h"
#include "support/screen_scenes.h"

namespace {

using namespace testing_support;

// A box whose lid springs with flag 110, the gear in it gone once flag 86 is set, and a look
// naming a flag the game does not have.
const char* kLooks = R"(
    {"name": "Lid", "components": [{"class": "FlagLook", "fields": {"flag": 110, "whenSet": "Open", "whenClear": "Shut"}}]},
    {"name": "Gear", "components": [{"class": "FlagLook", "fields": {"flag": 86, "whenClear": "Open/Gear"}}]},
    {"name": "Odd", "components": [{"class": "FlagLook", "fields": {"flag": 9999, "whenSet": "Never", "whenClear": "Always"}}]},
    {"name": "Open", "active": false, "size": [40, 40], "image": {},
     "children": [{"name": "Gear", "active": false, "size": [10, 10], "image": {}}]},
    {"name": "Shut", "size": [40, 40], "image": {}},
    {"name": "Never", "size": [40, 40], "image": {}},
    {"name": "Always", "active": false, "size": [40, 40], "image": {}})";

struct Shown {
    bool open, shut, gear;
    bool operator==(const Shown&) const = default;
};

Shown Look(ContentWorld& w) {
    return {w.Find("Open").ActiveInHierarchy(), w.Find("Shut").ActiveInHierarchy(), w.Find("Open/Gear").ActiveInHierarchy()};
}

void SetFlag(int n, bool on) { game::FlagManager::Instance()->flags[n] = on; }

// The flag store outlives scenes: every test starts from a clear one.
void StartClear(ContentWorld& w) {
    w.AddScene("a", SceneWith("a", kLooks));
    w.Start("a");
    game::FlagManager::Instance()->ResetFlags();
}

TEST(FlagLook, FollowsItsFlagWhicheverWayItChanges) {
    struct Case {
        const char* why;
        bool lid, gearTaken;
        Shown shown;
    } cases[] = {
        {"shut box: the shut picture only", false, false, {false, true, false}},
        {"a look inside a hidden one stays hidden", false, true, {false, true, false}},
        {"lid sprung, gear still there", true, false, {true, false, true}},
        {"lid sprung, gear taken", true, true, {true, false, false}},
    };
    ContentWorld w;
    StartClear(w);
    w.Frames(1);
    for (const auto& c : cases) {
        SetFlag(110, c.lid);
        SetFlag(86, c.gearTaken);
        w.Frames(1);
        EXPECT_EQ(Look(w), c.shown) << c.why;
    }
    // And back: a continued or new game may clear a flag again.
    SetFlag(110, false);
    w.Frames(1);
    EXPECT_EQ(Look(w), (Shown{false, true, false}));
}

TEST(FlagLook, AFlagSetBeforeTheSceneStartsIsShownOnTheFirstFrame) {
    ContentWorld w;
    StartClear(w);
    SetFlag(110, true);
    w.Frames(1);
    EXPECT_EQ(Look(w), (Shown{true, false, true}));
}

TEST(FlagLook, AFlagOutsideTheTableCountsAsClearAndNoLookWritesAFlag) {
    ContentWorld w;
    StartClear(w);
    SetFlag(110, true);
    const auto before = game::FlagManager::Instance()->flags;
    w.Frames(30);
    EXPECT_FALSE(w.Find("Never").ActiveInHierarchy());
    EXPECT_TRUE(w.Find("Always").ActiveInHierarchy());
    EXPECT_EQ(game::FlagManager::Instance()->flags, before) << "a look only shows";
}

}  // namespace
