// The room's fixed numbers, for the game and for everything that looks at it from outside (the
// driver, the soak, the command line, the solver): where the two strips put a stage or a
// close-up, how many there are, the inventory's slots and the ranges of game flags in use.
// The flags' own names are in game/state/flags.h.
#pragma once

#include <array>
#include <cmath>

namespace game::room {

// ---- the strips
// Stage n (1 to kStageCount) of PanelRooms shows at x = -kStripStep (n - 1); close-up k
// (0 to kCloseUpCount - 1) of PanelItems at x = kStripStep k, and kClosedX shows none.
inline constexpr float kStripStep = 2500.0f;
inline constexpr int kStageCount = 210;
inline constexpr int kCloseUpCount = 41;
inline constexpr float kClosedX = -kStripStep;

constexpr float StageX(int stage) { return -kStripStep * static_cast<float>(stage - 1); }
constexpr float CloseUpX(int index) { return kStripStep * static_cast<float>(index); }

// Where a strip stands, in steps: 1 - x / step on the room strip, x / step on the close-ups.
// Not whole when the strip is between two views.
constexpr double StageAt(float x) { return 1.0 - static_cast<double>(x) / kStripStep; }
constexpr double CloseUpAt(float x) { return static_cast<double>(x) / kStripStep; }

// Whether x is exactly (to a hundredth of a unit) the place of a stage, or of a close-up.
inline bool IsStageX(float x) {
    double n = std::round(StageAt(x));
    return n >= 1 && n <= kStageCount && std::fabs(x - StageX(static_cast<int>(n))) < 0.01f;
}
inline bool IsCloseUpX(float x) {
    double k = std::round(CloseUpAt(x));
    return k >= 0 && k < kCloseUpCount && std::fabs(x - CloseUpX(static_cast<int>(k))) < 0.01f;
}

// ---- the inventory
inline constexpr int kSlotCount = 10;
// Items each slot receives in turn: item N.k is the k-th of slot N.
inline constexpr std::array<int, kSlotCount> kItemsOfSlot{3, 2, 2, 3, 1, 2, 1, 1, 2, 3};

// ---- game flag ranges, first and last element
struct FlagRange {
    int first, last;
    constexpr bool Holds(int flag) const { return flag >= first && flag <= last; }
};

inline constexpr FlagRange kHeldFlags{1, kSlotCount};
inline constexpr FlagRange kSelectedFlags{kSlotCount + 1, 2 * kSlotCount};
inline constexpr FlagRange kSpentFlags{2 * kSlotCount + 1, 3 * kSlotCount};
inline constexpr FlagRange kTakenFlags{78, 97};    // one per item, slot by slot
inline constexpr FlagRange kEffectFlags{104, 128};  // results of uses, locks, sequences and taps
inline constexpr FlagRange kPresentationFlags{147, 150};

// The taken flag of item N.k.
constexpr int TakenFlag(int slot, int item) {
    int flag = kTakenFlags.first;
    for (int s = 1; s < slot; ++s) flag += kItemsOfSlot[static_cast<size_t>(s - 1)];
    return flag + item - 1;
}
static_assert(TakenFlag(kSlotCount, kItemsOfSlot[kSlotCount - 1]) == kTakenFlags.last);

// The flags the game uses: the network flag 0, the slot families, the taken, effect and
// presentation flags. The rest are stored and restored but never touched.
constexpr bool InUse(int flag) {
    return (flag >= 0 && flag <= kSpentFlags.last) || kTakenFlags.Holds(flag) || kEffectFlags.Holds(flag) ||
           kPresentationFlags.Holds(flag);
}

// Flags that no handler ever sets: those not in use, and the spent flags of slots 7 and 8,
// whose items stay in the bar to the end.
constexpr bool NeverSet(int flag) { return !InUse(flag) || flag == kSpentFlags.first + 6 || flag == kSpentFlags.first + 7; }

}  // namespace game::room
