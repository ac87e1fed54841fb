// Whether a set of game flags is a state play can reach, judged by the table the solver writes
// from every state of the room: a save code is outside input, and flags no play sets (or sets
// apart) would leave a game that cannot be finished. Also what such a state holds, for a player
// about to replace a save with it.
#pragma once

#include <string>

#include "game/state/save_code.h"

namespace game::room {

// Empty when play can reach these flags; else why not, for the log.
std::string Unreachable(const GameFlags& flags);

struct Progress {
    int stepsDone = 0, steps = 0;  // of the hint chain's steps that can be done
    int itemsInBar = 0;            // slots whose item is held and not spent
};
Progress ProgressOf(const GameFlags& flags);

}  // namespace game::room
