// ./scripts/solve: proves the room can be finished. Explores every reachable state of the real
// room scene, reports dead ends, unreachable endings, unseen stages, idle controls and trap hits,
// checks that the hint window helps in every state, and writes the puzzle chart. Exit status 1 on
// a dead end, an unreachable ending, a trap hit or a state without a useful hint.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/headless_host.h"
#include "game/room/reachable.h"
#include "solver/flag_table.h"
#include "solver/hint_coverage.h"
#include "solver/puzzle_chart.h"
#include "solver/room_explorer.h"

// Turns the command line into options, starts one headless host, and runs the search and the
// checks on it in turn. The graph that Explore fills is what CheckHints, the flag table and the
// save code check read afterwards, so the search has to come first. Setup and file-writing errors
// caught here return at once, while findings about the room are printed and only decide the exit
// status at the end.
int main(int argc, char** argv) {
    app::Options options;
    options.scene = "room1";
    std::string chart, soakStarts, flagTable, checkFlagTable;
    solver::Limits limits;
    // Options take their value from the next argument. One given last, with no value after it,
    // fails its `i + 1 < argc` test and ends in the usage branch like an unknown word.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) {
            options.content = argv[++i];
        } else if (a == "--chart" && i + 1 < argc) {
            chart = argv[++i];
        } else if (a == "--soak-starts" && i + 1 < argc) {
            soakStarts = argv[++i];
        } else if (a == "--flag-table" && i + 1 < argc) {
            flagTable = argv[++i];
        } else if (a == "--check-flag-table" && i + 1 < argc) {
            checkFlagTable = argv[++i];
        } else if (a == "--max-states" && i + 1 < argc) {
            limits.maxStates = std::strtoul(argv[++i], nullptr, 10);
        } else {
            std::cerr << "usage: solve [--content DIR] [--chart FILE.dot] [--soak-starts FILE] [--flag-table FILE.h]\n"
                         "             [--check-flag-table FILE.h] [--max-states N]\n";
            return 2;
        }
    }

    std::string errors;
    auto host = app::HeadlessHost::Create(options, errors);
    if (!host->Start(errors)) {
        std::cerr << errors;
        return 1;
    }
    auto clues = solver::ReadLockClues(app::ContentFolder(options), errors);
    // Failure shows only in the error text, not in the returned map, so `errors` must still be
    // empty when ReadLockClues is called.
    if (!errors.empty()) {
        std::cerr << errors << "\n";
        return 1;
    }
    solver::StateGraph graph;
    auto report = solver::Explore(*host->GetRunner(), host->Audio(), clues, limits, &graph);
    std::cout << solver::Describe(report);
    auto hints = solver::CheckHints(host->GetRunner()->GetGame(), graph);
    std::cout << solver::Describe(hints);
    if (!chart.empty()) {
        std::ofstream(chart) << solver::PuzzleChartDot(report);
        std::cout << "chart written to " << chart << "\n";
    }
    if (!soakStarts.empty()) {
        std::ofstream out(soakStarts);
        out << solver::SoakStartsText(report.soakStarts);
        if (!out) {
            std::cerr << soakStarts << ": cannot write the soak's starts\n";
            return 1;
        }
        std::cout << report.soakStarts.states.size() << " soak starts written to " << soakStarts << "\n";
    }
    // Starts true so that a run without --check-flag-table is not failed by a check it never made.
    bool tableAgrees = true;
    if (!flagTable.empty() || !checkFlagTable.empty()) {
        auto* roomHints = host->GetRunner()->GetGame().Engine().FindComponent<game::RoomHints>();
        // One text serves both options. The writing block closes its file before the check opens
        // it, so naming the same file in both compares the fresh table.
        const std::string text =
            solver::FlagTableHeader(solver::BuildFlagTable(graph, roomHints ? roomHints->Chain() : std::vector<const game::HintStep*>{}));
        if (!flagTable.empty()) {
            std::ofstream out(flagTable);
            out << text;
            if (!out) {
                std::cerr << flagTable << ": cannot write the flag table\n";
                return 1;
            }
            std::cout << "flag table written to " << flagTable << "\n";
        }
        if (!checkFlagTable.empty()) {
            std::ifstream in(checkFlagTable);
            std::ostringstream held;
            held << in.rdbuf();
            // Reading through rdbuf leaves the state of `in` alone, so `in` is false when the file
            // did not open, which counts as a mismatch.
            tableAgrees = in && held.str() == text;
            std::cout << "flag table " << checkFlagTable
                      << (tableAgrees ? ": agrees with the room\n" : ": out of date (./scripts/solve --flag-table writes it again)\n");
            // The save code's judge, on states play reached: none may be refused.
            size_t judged = 0, refused = 0;
            // Samples every 61st state: 200 states give indices 0, 61, 122 and 183, so 4 are
            // judged.
            for (size_t i = 0; i < graph.states.size(); i += 61, ++judged) {
                game::GameFlags flags{};
                // Unpacks the packed bits: flag 70 is bit 6 of word 1. Four 64-bit words hold 256
                // flags, so kCount must not exceed that.
                for (int f = 0; f < game::FlagManager::kCount; ++f) flags[static_cast<size_t>(f)] = graph.states[i].Flag(f);
                if (const std::string why = game::room::Unreachable(flags); !why.empty()) {
                    // Only the first refusal prints its reason; later ones are just counted.
                    if (refused++ == 0) std::cout << "a reached state refused as a save code: " << why << "\n";
                }
            }
            std::cout << "save codes: " << judged << " reached states judged, " << refused << " refused\n";
            tableAgrees = tableAgrees && refused == 0;
        }
    }
    // A truncated search fails even with clean findings, since states beyond the limit were never
    // looked at.
    bool sound = tableAgrees && report.ending1 && report.ending2 && report.deadEndCount == 0 && report.TrapHits() == 0 && !report.truncated &&
                 hints.without == 0;
    return sound ? 0 : 1;
}
