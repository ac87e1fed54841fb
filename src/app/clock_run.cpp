#include "app/clock_run.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/frame_pacer.h"
#include "platform/sdl/desktop.h"

namespace app {

void PresentCount::Presented(double at) {
    ++presents;
    lastSecond.push_back(at);
    while (lastSecond.front() <= at - 1.0) lastSecond.pop_front();
    mostInASecond = std::max(mostInASecond, lastSecond.size());
}

void PresentCount::Print(std::ostream& out, double displayPeriod) const {
    out << "presented " << presents << " frames in " << (began < 0 ? 0 : ClockNow() - began) << " s; at most "
        << mostInASecond << " in one second; display period " << displayPeriod << " s" << std::endl;
}

double ClockNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void RunOnTheClock(Runner& runner, const sdl::Window& window, PresentCount& count, double seconds) {
    FramePacer pacer(window.VSync(), window.RefreshPeriod());
    double start = ClockNow();
    const double end = start + seconds;
    if (count.began < 0) count.began = start;
    std::uint64_t loads = runner.Engine().SceneLoads();
    while (!runner.QuitRequested()) {
        // The rest counts from the start of the last frame, as the runner's clock does; the
        // pacer's wait holds too, so neither a short rest nor input brings a frame sooner than
        // the display shows one.
        // A step due sooner than the display's next frame is shown by that frame: frames never
        // come faster than the display, however near what moves says its next step is.
        double rest = runner.NextFrameIn();
        if (rest < window.RefreshPeriod()) rest = 0;
        double now = ClockNow();
        if (now >= end) return;
        const double wake = std::max(rest > 0 ? start + rest - now : 0.0, pacer.WaitBeforeFrame(now));
        sdl::Desktop::WaitForInput(std::min(wake, end - now));
        now = ClockNow();
        if (now >= end) return;
        if (const double wait = pacer.WaitBeforeFrame(now); wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
        start = ClockNow();
        runner.FrameAt(start);
        pacer.FrameDone(start, runner.Presented(), rest > 0);
        if (runner.Presented()) count.Presented(start);
        if (const std::uint64_t loaded = runner.Engine().SceneLoads(); loaded != loads) {
            loads = loaded;
            pacer.SceneLoaded();
        }
    }
}

}  // namespace app
