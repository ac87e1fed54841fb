// Paces the desktop's frames while something moves, never faster than the display refreshes.
// A renderer that waits for the display's refresh paces itself; one that only says so (SDL's
// software renderer reports vsync and returns at once, and would run the game at hundreds of
// frames a second) is found out and paced by a timer from then on. The check never stops:
// every run of back-to-back presented frames is looked at, so slow frames at the start (a
// scene's pictures loading) cannot vouch for a vsync that later returns at once; the frames
// right after a scene load are left out of it. Two intervals in a row that add up to less
// than a refresh give a vsync away at once (a real one puts a refresh between every two
// presents); a run of short ones over a window does too. Whatever the renderer says, no
// second ever holds more presents than the display refreshes. A frame that presented nothing
// waited for no refresh, so the one after it is always paced by the timer.
#pragma once

#include <array>
#include <deque>

namespace app {

class FramePacer {
public:
    // `vsync`: the renderer says it waits; `period`: seconds from one refresh to the next.
    FramePacer(bool vsync, double period);

    // Seconds to wait from `now` before the next frame (0: start it now).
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
    // Frames after a scene load that the mean leaves out.
    static constexpr int kAfterLoad = 4;

    double period_;
    bool timer_;
    std::size_t mostPerSecond_;
    bool started_ = false;
    bool lastPresented_ = false;
    double lastStart_ = 0;
    double lastInterval_ = -1;  // between the last two back-to-back presents; -1: none
    int skip_ = kAfterLoad;     // the first scene loads as the program starts
    std::array<double, kSamples> intervals_{};
    int sampled_ = 0;  // intervals in the window, at most kSamples
    int next_ = 0;     // where the next interval goes
    std::deque<double> lastSecond_;  // starts of the presents of the last second
};

}  // namespace app
