#include "solver/hint_coverage.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/engine.h"
#include "game/screens/room_hints.h"
#include "game/state/flag_manager.h"

namespace solver {

namespace {

constexpr int kSwitchOnFlag = 107;  // passing: a state differing only in it has made no progress
constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();

// One way a step is taken: a control bound to `binding`, with slot `slot` selected (0: any).
struct Action {
    std::string binding;
    int slot = 0;
};

std::vector<Action> ActionsOf(const game::HintStep& step) {
    std::vector<Action> actions;
    for (const auto& does : step.Does) {
        Action a;
        auto with = does.find(" with ");
        a.binding = does.substr(0, with);
        if (with != std::string::npos) a.slot = std::atoi(does.c_str() + with + 6);
        actions.push_back(a);
    }
    return actions;
}

RoomState Progress(RoomState s) {
    s.SetFlag(kSwitchOnFlag, false);
    s.stageX = 0;
    s.closeupX = 0;
    s.cluesSeen = 0;
    return s;
}

// Incoming edges of each state, as offsets into one list of edge indices.
struct Incoming {
    std::vector<std::uint32_t> start, edge;
    Incoming(const StateGraph& g) : start(g.states.size() + 1, 0), edge(g.edges.size()) {
        for (const auto& e : g.edges) ++start[e.to + 1];
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        auto fill = start;
        for (std::uint32_t k = 0; k < g.edges.size(); ++k) edge[fill[g.edges[k].to]++] = k;
    }
};

// Fewest moves from each state to one where an ending's control is on screen.
std::vector<std::uint32_t> MovesToAnEnding(const StateGraph& g, const Incoming& in) {
    std::vector<std::uint32_t> dist(g.states.size(), kFar);
    std::deque<std::uint32_t> queue;
    for (std::uint32_t i = 0; i < g.states.size(); ++i)
        if (g.ends[i]) dist[i] = 0, queue.push_back(i);
    while (!queue.empty()) {
        auto i = queue.front();
        queue.pop_front();
        for (auto k = in.start[i]; k < in.start[i + 1]; ++k) {
            auto from = g.edges[in.edge[k]].from;
            if (dist[from] == kFar) dist[from] = dist[i] + 1, queue.push_back(from);
        }
    }
    return dist;
}

}  // namespace

HintCoverage CheckHints(app::Game& game, const StateGraph& g, size_t maxExamples) {
    HintCoverage out;
    auto* hints = game.Engine().FindComponent<game::RoomHints>();
    auto* flags = game::FlagManager::Instance();
    const size_t n = g.states.size();

    // The step the window shows in each state: the flags decide, so ask once per set of flags.
    std::vector<const game::HintStep*> shown(n, nullptr);
    std::unordered_map<RoomState, const game::HintStep*, RoomStateHash> byProgress;
    std::map<const game::HintStep*, std::vector<Action>> actions;
    std::vector<RoomState> progress(n);
    for (size_t i = 0; i < n; ++i) {
        progress[i] = Progress(g.states[i]);
        auto [it, fresh] = byProgress.try_emplace(progress[i], nullptr);
        if (fresh && hints && flags) {
            for (int f = 0; f < game::FlagManager::kCount; ++f) flags->flags[static_cast<size_t>(f)] = g.states[i].Flag(f);
            it->second = hints->Current();
            if (it->second && !actions.count(it->second)) actions[it->second] = ActionsOf(*it->second);
        }
        shown[i] = it->second;
    }

    Incoming in(g);
    auto dist = MovesToAnEnding(g, in);

    // The states from which a move that takes the shown step (and, with `closer`, leaves fewer
    // moves to an ending) can be made: where it is made, and wherever such a place can be reached
    // without changing the room's progress.
    auto takenFrom = [&](bool closer) {
        std::vector<bool> mark(n, false);
        std::deque<std::uint32_t> queue;
        for (const auto& e : g.edges) {
            const auto* step = shown[e.from];
            if (!step || mark[e.from] || (closer && dist[e.to] >= dist[e.from])) continue;
            const auto& bound = g.controls[e.control];
            for (const auto& a : actions[step])
                if ((a.slot == 0 || a.slot == e.slot) && std::find(bound.begin(), bound.end(), a.binding) != bound.end()) {
                    mark[e.from] = true;
                    queue.push_back(e.from);
                    break;
                }
        }
        while (!queue.empty()) {
            auto i = queue.front();
            queue.pop_front();
            for (auto k = in.start[i]; k < in.start[i + 1]; ++k) {
                auto from = g.edges[in.edge[k]].from;
                if (!mark[from] && progress[from] == progress[i]) mark[from] = true, queue.push_back(from);
            }
        }
        return mark;
    };
    const auto useful = takenFrom(true);
    const auto takeable = takenFrom(false);

    std::map<std::string, size_t> seen;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (g.ends[i]) continue;
        ++out.states;
        if (shown[i]) ++seen[shown[i]->Id];
        if (shown[i] && useful[i]) continue;
        ++out.without;
        if (out.examples.size() >= maxExamples) continue;
        std::string what = !shown[i]       ? "no hint"
                           : takeable[i] ? "the hint \"" + shown[i]->Id + "\" can be taken but brings no ending closer"
                                         : "the hint \"" + shown[i]->Id + "\" cannot be taken from here";
        out.examples.push_back({what + " (" + std::to_string(dist[i]) + " moves from an ending)", g.PathTo(i)});
    }
    if (hints)
        for (const auto* step : hints->Chain())
            if (!seen.count(step->Id)) out.neverShown.push_back(step->Id);
    return out;
}

std::string Describe(const HintCoverage& c) {
    std::ostringstream o;
    o << "hints: " << c.states << " states, " << c.without << " without a useful hint\n";
    for (const auto& ex : c.examples) {
        o << "  " << ex.what << ", " << ex.path.size() << " moves from a new game:\n";
        for (const auto& step : ex.path) o << "    " << step.move.Label() << "  -> stage " << step.after.Stage() << "\n";
    }
    if (!c.neverShown.empty()) {
        o << "hint steps no state shows:";
        for (const auto& id : c.neverShown) o << " " << id;
        o << "\n";
    }
    return o.str();
}

}  // namespace solver
