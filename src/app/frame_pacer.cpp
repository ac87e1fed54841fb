#include "app/frame_pacer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace app {

FramePacer::FramePacer(bool vsync, double period)
    : period_(period), timer_(!vsync), mostPerSecond_(static_cast<std::size_t>(std::lround(1.0 / period))) {
    if (mostPerSecond_ < 1) mostPerSecond_ = 1;
}

double FramePacer::WaitBeforeFrame(double now) const {
    double wait = 0;
    if (started_ && (!lastPresented_ || timer_)) wait = lastStart_ + period_ - now;
    // A second that holds as many presents as the display shows waits for its oldest to leave.
    // (A microsecond past it, so that it has left whatever the rounding.)
    if (const double free = lastSecond_.empty() ? 0 : lastSecond_.front() + 1.0 + 1e-6;
        lastSecond_.size() >= mostPerSecond_ && free > now)
        wait = std::max(wait, free - now);
    return wait > 0 ? wait : 0;
}

void FramePacer::SceneLoaded() {
    skip_ = kAfterLoad;
    sampled_ = 0;
    next_ = 0;
}

void FramePacer::FrameDone(double start, bool presented, bool afterRest) {
    const bool backToBack = started_ && presented && lastPresented_ && !afterRest;
    if (presented) {
        lastSecond_.push_back(start);
        while (lastSecond_.front() <= start - 1.0 || lastSecond_.size() > mostPerSecond_) lastSecond_.pop_front();
    }
    if (!backToBack) {
        // A rest or a frame without a present breaks the run: the window starts afresh.
        sampled_ = 0;
        next_ = 0;
        lastInterval_ = -1;
    } else if (!timer_) {
        const double interval = start - lastStart_;
        // A little jitter aside, a real vsync cannot return faster than the display refreshes.
        if (lastInterval_ >= 0 && lastInterval_ + interval < 0.95 * period_) timer_ = true;
        lastInterval_ = interval;
        if (skip_ > 0) {
            --skip_;
        } else {
            intervals_[static_cast<std::size_t>(next_)] = interval;
            next_ = (next_ + 1) % kSamples;
            if (sampled_ < kSamples) ++sampled_;
            // Once found out, the timer paces for good.
            if (sampled_ == kSamples && std::accumulate(intervals_.begin(), intervals_.end(), 0.0) / kSamples < 0.95 * period_)
                timer_ = true;
        }
    }
    lastStart_ = start;
    lastPresented_ = presented;
    started_ = true;
}

}  // namespace app
