#include "solver/flag_table.h"

#include <cstdio>

#include "game/state/flag_manager.h"

namespace solver {

using game::room::FlagWords;

FlagTable BuildFlagTable(const StateGraph& graph, const std::vector<const game::HintStep*>& chain) {
    constexpr int kCount = game::FlagManager::kCount;
    std::vector<FlagWords> always(kCount), beside(kCount);
    std::vector<bool> seen(kCount, false);
    for (const RoomState& s : graph.states) {
        for (int f = 0; f < kCount; ++f) {
            if (!s.Flag(f)) continue;
            auto i = static_cast<size_t>(f);
            if (!seen[i]) {
                seen[i] = true;
                always[i] = s.flags;
            }
            for (size_t w = 0; w < 4; ++w) {
                always[i][w] &= s.flags[w];
                beside[i][w] |= s.flags[w];
            }
        }
    }
    FlagTable table;
    for (int f = 0; f < kCount; ++f)
        if (seen[static_cast<size_t>(f)]) table.rules.push_back({f, always[static_cast<size_t>(f)], beside[static_cast<size_t>(f)]});
    for (const game::HintStep* step : chain) {
        if (step->Done.empty()) continue;
        FlagWords done{};
        for (int f : step->Done)
            if (f >= 0 && f < kCount) done[static_cast<size_t>(f) / 64] |= std::uint64_t{1} << (f % 64);
        table.stepsDone.push_back(done);
    }
    return table;
}

namespace {

std::string Words(const FlagWords& w) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{0x%016llxu, 0x%016llxu, 0x%016llxu, 0x%016llxu}", static_cast<unsigned long long>(w[0]),
                  static_cast<unsigned long long>(w[1]), static_cast<unsigned long long>(w[2]), static_cast<unsigned long long>(w[3]));
    return buffer;
}

}  // namespace

std::string FlagTableHeader(const FlagTable& table) {
    std::string s =
        "// Written by ./scripts/solve --flag-table from every state the room can reach; the solver's test\n"
        "// fails while it disagrees with the room. Do not edit: change the room and write it again.\n"
        "#pragma once\n\n#include \"game/room/flag_rule.h\"\n\nnamespace game::room {\n\n"
        "// For each flag play sets: the flags set in every state where it is set, and in any.\n"
        "inline constexpr FlagRule kReachableFlags[] = {\n";
    for (const auto& r : table.rules)
        s += "    {" + std::to_string(r.flag) + ", " + Words(r.always) + ",\n     " + Words(r.beside) + "},\n";
    s += "};\n\n// The done-flags of each hint step that can be done, in the chain's order.\ninline constexpr FlagWords kHintStepsDone[] = {\n";
    for (const auto& d : table.stepsDone) s += "    " + Words(d) + ",\n";
    s += "};\n\n}  // namespace game::room\n";
    return s;
}

}  // namespace solver
