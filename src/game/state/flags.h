// Named element numbers of FlagManager's game flags and GdManager's consent flags, and the
// accessors every handler uses: each read and write looks the manager up at that moment, so a
// reset array or a manager that came with a new scene is seen at once.
#pragma once

#include "game/room/room_facts.h"
#include "game/state/flag_manager.h"

namespace game::flag {

// Inventory families, slot 1 to 10.
constexpr int Held(int slot) { return room::kHeldFlags.first + slot - 1; }
constexpr int Selected(int slot) { return room::kSelectedFlags.first + slot - 1; }
constexpr int Spent(int slot) { return room::kSpentFlags.first + slot - 1; }

inline constexpr int kNoNetwork = 0;

// Taken flags: item N.k is the k-th item slot N receives.
inline constexpr int kTaken1_1 = 78;
inline constexpr int kTaken1_2 = 79;
inline constexpr int kTaken1_3 = 80;
inline constexpr int kTaken2_1 = 81;
inline constexpr int kTaken2_2 = 82;
inline constexpr int kTaken3_1 = 83;
inline constexpr int kTaken3_2 = 84;
inline constexpr int kTaken4_1 = 85;
inline constexpr int kTaken4_2 = 86;
inline constexpr int kTaken4_3 = 87;
inline constexpr int kTaken5_1 = 88;
inline constexpr int kTaken6_1 = 89;
inline constexpr int kTaken6_2 = 90;
inline constexpr int kTaken7_1 = 91;
inline constexpr int kTaken8_1 = 92;
inline constexpr int kTaken9_1 = 93;
inline constexpr int kTaken9_2 = 94;
inline constexpr int kTaken10_1 = 95;
inline constexpr int kTaken10_2 = 96;
inline constexpr int kTaken10_3 = 97;

// The stored element numbers, as the room's slot table counts them.
static_assert(kTaken1_1 == room::TakenFlag(1, 1) && kTaken2_1 == room::TakenFlag(2, 1) &&
              kTaken3_1 == room::TakenFlag(3, 1) && kTaken4_1 == room::TakenFlag(4, 1) &&
              kTaken5_1 == room::TakenFlag(5, 1) && kTaken6_1 == room::TakenFlag(6, 1) &&
              kTaken7_1 == room::TakenFlag(7, 1) && kTaken8_1 == room::TakenFlag(8, 1) &&
              kTaken9_1 == room::TakenFlag(9, 1) && kTaken10_1 == room::TakenFlag(10, 1) &&
              kTaken10_3 == room::kTakenFlags.last);

// Effect and done flags.
inline constexpr int kItem10_1Opened = 104;     // item 8.1 applied to item 10.1
inline constexpr int kItem5_1Lit = 105;         // item 5.1 in its second state
inline constexpr int kItem7_1Used = 106;
inline constexpr int kSwitchOn = 107;           // passing: cleared on every entry to the room
inline constexpr int kSequence1Done = 108;
inline constexpr int kSequence2Done = 109;
inline constexpr int kItem4_1Or9_1Used = 110;
inline constexpr int kItem2_1Spent = 111;
inline constexpr int kSequence3Done = 112;
inline constexpr int kItem4_3Used = 113;
inline constexpr int kView124Opened = 114;
inline constexpr int kSequence4Done = 115;
inline constexpr int kView137Reached = 116;
inline constexpr int kItem1_2Spent = 117;
inline constexpr int kItem6_2Spent = 118;
inline constexpr int kItem3_2Spent = 119;
inline constexpr int kItem5_1Spent = 120;
inline constexpr int kItem10_3InPlace = 121;    // also written by lock 4
inline constexpr int kItem4_2Spent = 122;
inline constexpr int kSequence5Done = 123;
inline constexpr int kItem2_2Used = 124;
inline constexpr int kItem1_1Spent = 125;
inline constexpr int kPlaced6_1 = 126;
inline constexpr int kPlaced3_1 = 127;
inline constexpr int kPlaced10_2 = 128;

// Presentation flags.
inline constexpr int kStoryClosed = 147;
inline constexpr int kHowtoplayClosed = 148;
inline constexpr int kMusicOff = 149;
inline constexpr int kVideoAdShown = 150;

// Consent flags.
inline constexpr int kConsentDone = 0;
inline constexpr int kNonPersonalisedAds = 1;

// With no FlagManager alive (the lookup has logged it) reads give false and writes are dropped.
inline bool IsSet(int n) {
    FlagManager* m = FlagManager::Instance();
    return m && m->flags[static_cast<size_t>(n)];
}
inline void Set(int n, bool value = true) {
    if (FlagManager* m = FlagManager::Instance()) m->flags[static_cast<size_t>(n)] = value;
}
inline void Clear(int n) { Set(n, false); }

// The same for the consent flags of GdManager.
inline bool IsConsentSet(int n) {
    GdManager* m = GdManager::Instance();
    return m && m->flags[static_cast<size_t>(n)];
}
inline void SetConsent(int n, bool value = true) {
    if (GdManager* m = GdManager::Instance()) m->flags[static_cast<size_t>(n)] = value;
}

// A flag test of a decision row: the flag must read `set`.
struct Test {
    constexpr Test() : Test(0) {}
    constexpr Test(int n, bool mustBeSet = true) : flag(n), set(mustBeSet) {}
    int flag;
    bool set;
    bool Holds() const { return IsSet(flag) == set; }
};
constexpr Test Not(int n) { return {n, false}; }

}  // namespace game::flag
