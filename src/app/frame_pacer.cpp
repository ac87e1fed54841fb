#include "app/frame_pacer.h"

namespace app {

double FramePacer::WaitBeforeFrame(double now) const {
    if (!started_ || (lastPresented_ && !timer_)) return 0;
    const double wait = lastStart_ + period_ - now;
    return wait > 0 ? wait : 0;
}

void FramePacer::FrameDone(double start, bool presented, bool afterRest) {
    if (!decided_ && !timer_ && started_ && presented && lastPresented_ && !afterRest) {
        sampled_ += start - lastStart_;
        if (++samples_ == kSamples) {
            // A real vsync cannot return faster than the display refreshes; allow for a display
            // somewhat faster than the period.
            timer_ = sampled_ / kSamples < 0.75 * period_;
            decided_ = true;
        }
    }
    lastStart_ = start;
    lastPresented_ = presented;
    started_ = true;
}

}  // namespace app
