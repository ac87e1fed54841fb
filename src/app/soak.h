// The random soak: a seeded random player that taps anywhere and on visible controls, lets time
// pass, presses the back key, switches the network, goes to the background and back, changes
// scenes and restarts the app, and checks the game's invariants after every event. The same
// seed replays the same run exactly; a broken invariant prints the seed and the event index.
//
//   soak 100000 42        (a driver script command; ./scripts/soak EVENTS [SEED])
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/host.h"

namespace app {

// Runs `events` random events on a started host. Returns an empty string when every invariant
// held after every event, else what broke, where and how to replay it.
std::string RunSoak(Host& host, long events, std::uint64_t seed, std::ostream& progress);

}  // namespace app
