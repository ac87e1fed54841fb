// Simulated frames per second for each full walkthrough script (start to an ending), headless,
// counted on the wall time of the engine's frames alone; the script's whole run (its taps,
// queries and checks included) is reported beside it. scripts/bench sets the frame rate
// against the empty engine's: how close a played game comes to the frame loop's own cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "app/headless_host.h"
#include "bench_support.h"

namespace {

void Walkthrough(benchmark::State& state, const std::filesystem::path& script) {
    long frames = 0;
    double seconds = 0, frameSeconds = 0;
    for (auto _ : state) {
        app::Options options;
        options.headless = true;
        options.content = bench::ContentFolder().string();
        std::string error;
        auto host = app::HeadlessHost::Create(options, error);
        if (!host) {
            state.SkipWithError(error.c_str());
            return;
        }
        bench::CountingHost counting(*host);
        std::ostringstream out;
        auto begin = std::chrono::steady_clock::now();
        int status = app::RunScript(counting, script.string(), out);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (status != 0) {
            state.SkipWithError(("the walkthrough failed: " + out.str()).c_str());
            return;
        }
        frames += counting.Frames();
        frameSeconds += counting.FrameSeconds();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["fps"] = frameSeconds > 0 ? static_cast<double>(frames) / frameSeconds : 0;
    state.counters["script_fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}

const bool registered = [] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(bench::SourceFolder() / "tests" / "play", ec)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".play" || name.rfind("walkthrough", 0) != 0) continue;
        benchmark::RegisterBenchmark(("Walkthrough/" + name).c_str(),
                                     [path = entry.path()](benchmark::State& state) { Walkthrough(state, path); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
