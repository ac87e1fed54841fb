// Paces the desktop's frames while something moves. A renderer that waits for the display's
// refresh paces itself; one that only says so (SDL's software renderer reports vsync and
// returns at once, and would run the game at hundreds of frames a second) is found out from
// its first back-to-back frames and paced by a timer instead. A frame that presented nothing
// waited for no refresh, so the one after it is always paced by the timer.
#pragma once

namespace app {

class FramePacer {
public:
    // `vsync`: the renderer says it waits; `period`: seconds from one frame to the next.
    FramePacer(bool vsync, double period) : period_(period), timer_(!vsync) {}

    // Seconds to wait from `now` before the frame that follows the last one at once (0: start
    // it now).
    double WaitBeforeFrame(double now) const;
    // A frame began at `start`; `presented`: it presented a picture; `afterRest`: it followed a
    // rest rather than the frame before it at once.
    void FrameDone(double start, bool presented, bool afterRest);

    // Paced by the timer (no vsync, or a vsync found not to wait).
    bool TimerPaced() const { return timer_; }

private:
    // Back-to-back presented frames looked at before the renderer's vsync is trusted.
    static constexpr int kSamples = 8;

    double period_;
    bool timer_;
    bool decided_ = false;
    bool started_ = false;
    bool lastPresented_ = false;
    double lastStart_ = 0;
    int samples_ = 0;
    double sampled_ = 0;
};

}  // namespace app
