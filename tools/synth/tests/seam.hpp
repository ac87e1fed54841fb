// Loop seam check shared by the tests: the jump from a loop's last sample to its first must be
// no larger than the jumps the clip makes anyway (its 99.9th percentile), so it cannot be heard.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render.hpp"

namespace synth {

inline double SeamJump(const Clip& clip, int channel) {
    return std::abs(clip.at(0, channel) - clip.at(clip.frames() - 1, channel));
}

inline double TypicalLargeJump(const Clip& clip, int channel) {
    std::vector<double> jumps;
    for (std::size_t n = 1; n < clip.frames(); ++n) jumps.push_back(std::abs(clip.at(n, channel) - clip.at(n - 1, channel)));
    const auto at = jumps.begin() + static_cast<std::ptrdiff_t>(jumps.size() * 999 / 1000);
    std::nth_element(jumps.begin(), at, jumps.end());
    return *at;
}

inline bool SeamIsSmooth(const Clip& clip, int channel) {
    return SeamJump(clip, channel) <= TypicalLargeJump(clip, channel);
}

inline std::string DescribeSeam(const Clip& clip, int channel) {
    return "seam jump " + std::to_string(SeamJump(clip, channel)) + ", 99.9th percentile of jumps " +
           std::to_string(TypicalLargeJump(clip, channel));
}

}  // namespace synth
