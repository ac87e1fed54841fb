// The room's reachable flags, from the solver's state graph: for each flag play sets, the flags set
// in every state where it is set and those set in any; and the done-flags of each hint step. Written
// as the C++ table the game checks save codes against (src/game/room/reachable_flags.h).
#pragma once

#include <string>
#include <vector>

#include "game/room/flag_rule.h"
#include "game/screens/room_hints.h"
#include "solver/room_explorer.h"

namespace solver {

struct FlagTable {
    std::vector<game::room::FlagRule> rules;        // by flag, only flags some state sets
    std::vector<game::room::FlagWords> stepsDone;   // per hint step that can be done, in chain order
};

FlagTable BuildFlagTable(const StateGraph& graph, const std::vector<const game::HintStep*>& chain);

// The header's text; the same graph always gives the same text.
std::string FlagTableHeader(const FlagTable& table);

}  // namespace solver
