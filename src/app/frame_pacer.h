// Paces the desktop's frames while something moves, never faster than the display refreshes.
// A renderer that waits for the display's refresh paces itself; one that only says so (SDL's
// software renderer reports vsync and returns at once, and would run the game at hundreds of
// frames a second) is found out from back-to-back frames and paced by a timer from then on.
// The check never stops: every run of back-to-back presented frames is looked at, so slow
// frames at the start (a scene's pictures loading) cannot vouch for a vsync that later returns
// at once. The frames right after a scene load say nothing and are left out. A frame that
// presented nothing waited for no refresh, so the one after it is always paced by the timer.
#pragma once

#include <array>

namespace app {

class FramePacer {
public:
    // `vsync`: the renderer says it waits; `period`: seconds from one refresh to the next.
    FramePacer(bool vsync, double period) : period_(period), timer_(!vsync) {}

    // Seconds to wait from `now` before the frame that follows the last one at once (0: start
    // it now).
    double WaitBeforeFrame(double now) const;
    // A frame began at `start`; `presented`: it presented a picture; `afterRest`: it followed a
    // rest rather than the frame before it at once.
    void FrameDone(double start, bool presented, bool afterRest);
    // The last frame loaded a scene: the next few are slow for reasons of their own.
    void SceneLoaded();

    // Paced by the timer (no vsync, or a vsync found not to wait).
    bool TimerPaced() const { return timer_; }

private:
    // Back-to-back presented frames whose mean interval is looked at, over and over.
    static constexpr int kSamples = 8;
    // Frames after a scene load that are not looked at.
    static constexpr int kAfterLoad = 4;

    double period_;
    bool timer_;
    bool started_ = false;
    bool lastPresented_ = false;
    double lastStart_ = 0;
    int skip_ = kAfterLoad;  // the first scene loads as the program starts
    std::array<double, kSamples> intervals_{};
    int sampled_ = 0;  // intervals in the window, at most kSamples
    int next_ = 0;     // where the next interval goes
};

}  // namespace app
