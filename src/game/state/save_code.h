// The save code: the game's progress as a short text a player can keep outside the device (a
// phone browser may clear a site's storage after days without a visit) and type or paste back.
// It carries the 256 game flags, a format version and a CRC-32, in Crockford's base 32 in
// groups of five, "RE1" first; the spaces let a label wrap between groups: letters that look alike (O and 0, I, L and 1) read the same,
// and case, spaces and dashes do not matter. The consent flags stay on the device: consent is
// asked again on a new one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/flag_manager.h"

namespace game {

using GameFlags = std::array<bool, FlagManager::kCount>;

std::string EncodeSaveCode(const GameFlags& flags);

// Why a code was refused, for the log; the player sees one plain message for all of them.
enum class SaveCodeFault { None, Empty, NotThisGame, WrongLength, BadLetter, NewerVersion, Checksum, UnusedBits };
const char* Describe(SaveCodeFault fault);

struct DecodedSave {
    std::optional<GameFlags> flags;
    SaveCodeFault fault = SaveCodeFault::None;
};
DecodedSave DecodeSaveCode(std::string_view code);

}  // namespace game
