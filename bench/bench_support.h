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
class CountingHost : public app::Host {
public:
    explicit CountingHost(app::Host& inner) : inner_(inner) {}
    long Frames() const { return frames_; }
    double FrameSeconds() const { return frameSeconds_; }

    bool Start(std::string& errors) override { return inner_.Start(errors); }
    app::Game* Running() override { return inner_.Running(); }
    void Frame() override {
        ++frames_;
        const auto begin = std::chrono::steady_clock::now();
        inner_.Frame();
        frameSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    float FrameLength() const override { return inner_.FrameLength(); }
    engine::KeyValueStore& Store() override { return inner_.Store(); }
    void SetNetwork(bool reachable) override { inner_.SetNetwork(reachable); }
    void SetLanguage(engine::Language language) override { inner_.SetLanguage(language); }
    bool SetPhone(bool phone, std::string& error) override { return inner_.SetPhone(phone, error); }
    void SetBackground(bool background) override { inner_.SetBackground(background); }
    std::vector<std::string> TakeSounds() override { return inner_.TakeSounds(); }
    std::vector<std::string> PlayingLoops() override { return inner_.PlayingLoops(); }
    std::vector<std::string> LogLines() const override { return inner_.LogLines(); }
    std::vector<std::string> OpenedUrls() const override { return inner_.OpenedUrls(); }
    bool QuitRequested() const override { return inner_.QuitRequested(); }
    bool Screenshot(const std::string& file, std::string& error) override { return inner_.Screenshot(file, error); }

private:
    app::Host& inner_;
    long frames_ = 0;
    double frameSeconds_ = 0;
};

}  // namespace bench
