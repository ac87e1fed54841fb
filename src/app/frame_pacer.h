// Paces the desktop's frames while something moves. A renderer that waits for the display's
// refresh paces itself; one that only says so (SDL's software renderer reports vsync and
// returns at once, and would run the game at hundreds of frames a second) is found out from
// its first back-to-back frames and paced by a timer at the display's rate instead.
#pragma once

namespace app {

class FramePacer {
public:
    // `vsync`: the renderer says it waits; `period`: seconds between the display's refreshes.
    FramePacer(bool vsync, double period) : period_(period), timer_(!vsync) {}

    // Seconds to wait from `now` before the frame after a moving one (0: start it at once).
    double WaitBeforeFrame(double now) const;
    // A frame that started at `start` presented. `backToBack`: it followed a presented frame
    // without a rest, so the time between them is what presenting took.
    void Presented(double start, bool backToBack);

    // Paced by the timer (no vsync, or a vsync found not to wait).
    bool TimerPaced() const { return timer_; }
    double Period() const { return period_; }

private:
    // Back-to-back frames looked at before the renderer's vsync is trusted.
    static constexpr int kSamples = 8;

    double period_;
    bool timer_;
    bool decided_ = false;
    bool started_ = false;
    double lastStart_ = 0;
    int samples_ = 0;
    double sampled_ = 0;
};

}  // namespace app
