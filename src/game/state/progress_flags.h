// Which game flags record the room's progress: the inventory's held and spent flags, the taken
// flags and the effect and done flags. Content that judges progress (the hint steps) may name
// only these; the selection, the passing light-box switch, the network and the windows' flags
// say nothing about how far a player has come.
#pragma once

#include <cstdint>

#include "game/room/room_facts.h"
#include "game/state/flags.h"

namespace game::flag {

constexpr bool IsProgress(std::int64_t n) {
    if (n < room::kHeldFlags.first || n > room::kEffectFlags.last) return false;
    const int f = static_cast<int>(n);
    return room::kHeldFlags.Holds(f) || room::kSpentFlags.Holds(f) || room::kTakenFlags.Holds(f) ||
           (room::kEffectFlags.Holds(f) && f != kSwitchOn);
}

}  // namespace game::flag
