// The shape of the room's table of reachable flags (reachable_flags.h, which the solver writes):
// 256 flags as four 64-bit words, and for each flag that play sets, what always holds beside it.
#pragma once

#include <array>
#include <cstdint>

namespace game::room {

using FlagWords = std::array<std::uint64_t, 4>;

constexpr bool Has(const FlagWords& words, int flag) {
    return (words[static_cast<size_t>(flag) / 64] >> (flag % 64)) & 1u;
}

struct FlagRule {
    int flag;
    FlagWords always;  // set in every reachable state where `flag` is set
    FlagWords beside;  // set in at least one reachable state where `flag` is set
};

}  // namespace game::room
