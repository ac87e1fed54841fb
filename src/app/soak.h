// The random soak: a seeded random player that taps anywhere and, mostly, on visible controls,
// enters a lock's combination once it is on screen, lets time pass, presses the back key,
// switches the network, goes to the background and back, changes scenes and restarts the app,
// and checks the game's invariants after every event. Given room states sampled along the
// solver's graph, it also jumps into them now and then, so its rounds start deep in the puzzle
// chain. The same seed (and starts) replays the same run exactly; a broken invariant prints the
// seed and the event index. At the end it reports the stages, close-ups and flags it reached.
//
//   soak 100000 42 [STARTS]   (a driver script command; ./scripts/soak EVENTS [SEED])
#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "app/host.h"

namespace app {

// Room states to start rounds from, and what play can reach (the solver's --soak-starts file).
struct SoakStarts {
    struct State {
        std::vector<int> flags;
        int stage = 1;
        int closeUp = -1;  // -1: closed
    };
    std::vector<State> states;
    std::set<int> stages, closeUps, flags;
};

// Reads the solver's file; false with one line saying what is wrong.
bool ReadSoakStarts(const std::string& file, SoakStarts& starts, std::string& error);

// Runs `events` random events on a started host. Returns an empty string when every invariant
// held after every event, else what broke, where and how to replay it. `starts` may be null.
std::string RunSoak(Host& host, long events, std::uint64_t seed, std::ostream& progress,
                    const SoakStarts* starts = nullptr);

}  // namespace app
