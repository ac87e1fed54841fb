// CPU time of one frame without a window: every component's per-frame step, the engine's
// timers, tweens and the draw list, in each scene as it opens, against an engine running an
// empty scene (the frame's floor).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/headless_host.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "game/register_classes.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/memory_store.h"

namespace {

// Frames run before timing: the scene has started and its opening fades are over.
constexpr int kWarmUpFrames = 180;

void EmptySceneFrame(benchmark::State& state) {
    engine::Assets assets(bench::ContentFolder());
    engine::ClassRegistry classes;
    game::RegisterGameClasses(classes);
    engine::SceneLibrary scenes(assets, classes);
    if (!scenes.CheckText("empty", R"({"scene": "empty", "objects": []})", "empty.json").empty()) {
        state.SkipWithError("the empty scene did not load");
        return;
    }
    headless::Platform platform(false);
    store::MemoryStore memory;
    engine::Engine e(platform.Services(memory), classes, scenes, assets);
    e.LoadSceneNow("empty");
    for (int i = 0; i < kWarmUpFrames; ++i) e.RunFrame(1.0f / 60.0f);
    for (auto _ : state) e.RunFrame(1.0f / 60.0f);
}

void SceneFrame(benchmark::State& state, const std::string& scene) {
    app::Options options;
    options.headless = true;
    options.scene = scene;
    options.content = bench::ContentFolder().string();
    std::string error;
    auto host = app::HeadlessHost::Create(options, error);
    if (!host || !host->Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) host->Frame();
    for (auto _ : state) host->Frame();
    state.SetLabel("now in " + host->Running()->Engine().SceneName());
}

// One benchmark per scene file the build assembled.
const bool registered = [] {
    benchmark::RegisterBenchmark("HeadlessFrame/empty", EmptySceneFrame)->Unit(benchmark::kMicrosecond);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(bench::ContentFolder() / "scenes", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string scene = entry.path().stem().string();
        benchmark::RegisterBenchmark(("HeadlessFrame/" + scene).c_str(),
                                     [scene](benchmark::State& state) { SceneFrame(state, scene); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
