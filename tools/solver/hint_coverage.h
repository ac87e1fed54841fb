// Proves the hint window always helps: in every reachable state that is not an ending, the step
// the window shows must be one the player can take now (a control on a view reachable without
// changing the room's progress does it) and taking it must bring an ending closer (fewer moves
// to the nearest ending after it than before). The judge of which step shows is the game's own
// hint window, fed each state's flags.
#pragma once

#include <string>
#include <vector>

#include "app/game.h"
#include "solver/room_explorer.h"

namespace solver {

struct HintCoverage {
    size_t states = 0;   // reachable states that are not endings
    size_t without = 0;  // of those, states with no hint or a hint that does not help
    // A few of them, with the taps that lead there.
    struct Example {
        std::string what;
        std::vector<Step> path;
    };
    std::vector<Example> examples;
    std::vector<std::string> neverShown;  // steps no reachable state shows
};

// `game` must still run the room scene the graph was explored on.
HintCoverage CheckHints(app::Game& game, const StateGraph& graph, size_t maxExamples = 5);

std::string Describe(const HintCoverage& coverage);

}  // namespace solver
