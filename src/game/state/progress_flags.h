// Which game flags record the room's progress: the inventory's held and spent flags, the taken
// flags and the effect and done flags. Content that judges progress (the hint steps) may name
// only these; the selection, the passing light-box switch, the network and the windows' flags
// say nothing about how far a player has come.
#pragma once

#include <cstdint>

namespace game::flag {

constexpr bool IsProgress(std::int64_t n) {
    return (n >= 1 && n <= 10) || (n >= 21 && n <= 30) || (n >= 78 && n <= 97) || (n >= 104 && n <= 128 && n != 107);
}

}  // namespace game::flag
