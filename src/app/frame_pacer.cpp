#include "app/frame_pacer.h"

#include <cstddef>
#include <numeric>

namespace app {

double FramePacer::WaitBeforeFrame(double now) const {
    if (!started_ || (lastPresented_ && !timer_)) return 0;
    const double wait = lastStart_ + period_ - now;
    return wait > 0 ? wait : 0;
}

void FramePacer::SceneLoaded() {
    skip_ = kAfterLoad;
    sampled_ = 0;
    next_ = 0;
}

void FramePacer::FrameDone(double start, bool presented, bool afterRest) {
    const bool backToBack = started_ && presented && lastPresented_ && !afterRest;
    if (!backToBack) {
        // A rest or a frame without a present breaks the run: the window starts afresh.
        sampled_ = 0;
        next_ = 0;
    } else if (skip_ > 0) {
        --skip_;
    } else if (!timer_) {
        intervals_[static_cast<std::size_t>(next_)] = start - lastStart_;
        next_ = (next_ + 1) % kSamples;
        if (sampled_ < kSamples) ++sampled_;
        if (sampled_ == kSamples) {
            // A real vsync cannot return faster than the display refreshes; allow for a display
            // somewhat faster than the period. Once found out, the timer paces for good.
            const double mean = std::accumulate(intervals_.begin(), intervals_.end(), 0.0) / kSamples;
            timer_ = mean < 0.75 * period_;
        }
    }
    lastStart_ = start;
    lastPresented_ = presented;
    started_ = true;
}

}  // namespace app
