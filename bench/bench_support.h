// What the benchmarks share: where the content and the scratch files are, the 99th percentile
// as a Google Benchmark statistic, and a host that counts the frames a script runs.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/host.h"

namespace bench {

std::filesystem::path ContentFolder();
std::filesystem::path SourceFolder();
// A folder for files the benchmarks write: ROOMESCAPE_BENCH_DIR, else one below the system's
// temporary folder. The save and its fsync baseline are both measured there, on one disk.
std::filesystem::path ScratchFolder();

// Value below which 99 % of the samples lie (nearest rank).
double Percentile99(const std::vector<double>& samples);

// Runs another host, counting the frames it is asked for and the wall time they take (the
// engine's frames alone, without the driver's own work between them).
class CountingHost : public app::ForwardingHost {
public:
    explicit CountingHost(app::Host& inner) : ForwardingHost(inner) {}
    long Frames() const { return frames_; }
    double FrameSeconds() const { return frameSeconds_; }

    void Frame() override {
        ++frames_;
        const auto begin = std::chrono::steady_clock::now();
        ForwardingHost::Frame();
        frameSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }

private:
    long frames_ = 0;
    double frameSeconds_ = 0;
};

}  // namespace bench
