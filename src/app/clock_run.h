// The window's own run: frames on the clock, paced to the display (by vsync or a timer, never
// faster than it refreshes), the program asleep while the picture is still. The game runs so
// from its start, and the driver's `play` hands a scripted session to it for a while.
#pragma once

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <limits>

#include "app/runner.h"
#include "platform/sdl/window.h"

namespace app {

// Presents on the clock, for --frame-stats: how many, and the most within any one second.
struct PresentCount {
    long presents = 0;
    std::size_t mostInASecond = 0;
    std::deque<double> lastSecond;
    double began = -1;  // the clock at the first call of RunOnTheClock

    void Presented(double at);
    // "presented N frames in S s; at most M in one second; display period P s"
    void Print(std::ostream& out, double displayPeriod) const;
};

// Seconds on a steady clock.
double ClockNow();

// Frames on the clock until the game quits (the player closed the window) or `seconds` passed.
void RunOnTheClock(Runner& runner, const sdl::Window& window, PresentCount& count,
                   double seconds = std::numeric_limits<double>::infinity());

}  // namespace app
