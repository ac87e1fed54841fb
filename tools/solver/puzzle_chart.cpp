#include "solver/puzzle_chart.h"

#include <set>
#include <sstream>

#include "game/room/room_facts.h"
#include "game/state/flags.h"

namespace solver {

namespace {

// The flags that are the room's progress: items taken and effects. The rest is bookkeeping (the
// network, the slots' held/selected/spent flags, the passing switch, windows seen, the music).
bool Charted(int flag) {
    return flag >= game::room::kTakenFlags.first && flag <= game::room::kEffectFlags.last && flag != game::flag::kSwitchOn;
}

bool IsItem(int flag) { return game::room::kTakenFlags.Holds(flag); }

std::string Node(int flag) { return (IsItem(flag) ? "item" : "f") + std::to_string(flag); }

// Items by slot and order ("item 4.2"); effects by flag number.
std::string Label(int flag) {
    if (!IsItem(flag)) return "F" + std::to_string(flag);
    int slot = 1;
    while (slot < game::room::kSlotCount && game::room::TakenFlag(slot + 1, 1) <= flag) ++slot;
    return "item " + std::to_string(slot) + "." + std::to_string(flag - game::room::TakenFlag(slot, 1) + 1);
}

std::set<int> Needs(const RoomState& state) {
    std::set<int> out;
    for (int f = 0; f < game::FlagManager::kCount; ++f)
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
        o << "  " << Node(flag) << " [label=\"" << Label(flag) << "\"" << (IsItem(flag) ? "" : ", shape=ellipse, style=solid")
          << "];\n";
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
