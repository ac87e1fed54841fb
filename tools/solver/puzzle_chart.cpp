#include "solver/puzzle_chart.h"

#include <set>
#include <sstream>

namespace solver {

namespace {

// Flags a player never sees as progress: the network state, held/selected/spent bookkeeping of
// the slots and the passing switch.
bool Charted(int flag) { return flag >= 78 && flag != 107; }

std::string Node(int flag) {
    if (flag >= 78 && flag <= 97) return "item" + std::to_string(flag);
    return "f" + std::to_string(flag);
}

std::string Label(int flag) {
    if (flag >= 78 && flag <= 97) return "item taken\\nF" + std::to_string(flag);
    return "F" + std::to_string(flag);
}

std::set<int> Needs(const RoomState& state) {
    std::set<int> out;
    for (int f = 0; f < 256; ++f)
        if (state.Flag(f) && Charted(f)) out.insert(f);
    return out;
}

// Drops the needs that another need already implies, so the chart shows direct steps only.
std::set<int> Direct(const std::set<int>& needs, const Report& r) {
    std::set<int> direct = needs;
    for (int n : needs) {
        auto it = r.needs.find(n);
        if (it == r.needs.end()) continue;
        for (int implied : Needs(it->second)) direct.erase(implied);
    }
    return direct;
}

}  // namespace

std::string PuzzleChartDot(const Report& r) {
    std::ostringstream o;
    o << "digraph room1 {\n  rankdir=LR;\n  node [fontsize=10, shape=box, style=rounded];\n";
    o << "  start [shape=circle, label=\"new game\"];\n";
    for (const auto& [flag, state] : r.needs) {
        if (!Charted(flag)) continue;
        o << "  " << Node(flag) << " [label=\"" << Label(flag) << "\""
          << (flag >= 78 && flag <= 97 ? "" : ", shape=ellipse, style=solid") << "];\n";
        auto direct = Direct(Needs(state), r);
        if (direct.empty()) o << "  start -> " << Node(flag) << ";\n";
        for (int n : direct) o << "  " << Node(n) << " -> " << Node(flag) << ";\n";
    }
    for (size_t which : {1u, 2u}) {
        if (!r.endingNeeds[which]) continue;
        std::string node = "ending" + std::to_string(which);
        o << "  " << node << " [shape=doublecircle, label=\"ending " << which << "\"];\n";
        for (int n : Direct(Needs(*r.endingNeeds[which]), r)) o << "  " << Node(n) << " -> " << node << ";\n";
    }
    o << "}\n";
    return o.str();
}

}  // namespace solver
