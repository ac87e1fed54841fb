// Reading and checking one scene file, as start-up does for each: the part of start-up that
// grows with the content.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "engine/assets.h"
#include "engine/class_info.h"
#include "engine/scene_library.h"
#include "game/register_classes.h"

namespace {

// Registering the classes stays outside the timed loop. Assets and the library are built anew in
// each iteration, so no check starts from objects an earlier one used.
void CheckScene(benchmark::State& state, const std::string& scene) {
    engine::ClassRegistry classes;
    game::RegisterGameClasses(classes);
    for (auto _ : state) {
        engine::Assets assets(bench::ContentFolder());
        engine::SceneLibrary scenes(assets, classes);
        if (!scenes.Check(scene).empty()) {
            state.SkipWithError(("scene " + scene + " has faults").c_str());
            return;
        }
    }
}

// Runs during static initialisation, so the benchmarks are registered before main starts.
const bool registered = [] {
    // With an error code, a missing folder gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(bench::ContentFolder() / "scenes", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string scene = entry.path().stem().string();
        // The lambda copies the name, since the loop's string is gone when the benchmark runs.
        benchmark::RegisterBenchmark(("SceneCheck/" + scene).c_str(),
                                     [scene](benchmark::State& state) { CheckScene(state, scene); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
