// The puzzle dependency chart, derived from a search: for every flag the room sets (items taken,
// effects, sequences, locks) and for both endings, the flags it needs directly.
#pragma once

#include <string>

#include "solver/room_explorer.h"

namespace solver {

// Graphviz dot text of the chart.
std::string PuzzleChartDot(const Report& report);

}  // namespace solver
