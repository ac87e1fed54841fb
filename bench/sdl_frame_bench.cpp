// CPU time of one drawn frame in the room (every component's step, the draw list, drawing the
// visible view, the inventory bar and the buttons through the desktop back end, presenting),
// every thread of the process (a GL driver draws on threads of its own), and the X server's
// time beside it when the bench names its server. Its baseline is a program of its own,
// bench/bare/bare_frame, measured the same way.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "app/desktop_backend.h"
#include "app/runner.h"
#include "bench_support.h"
#include "engine/ui.h"
#include "platform/sdl/desktop.h"
#include "x_server_cpu.h"

namespace {

constexpr int kWarmUpFrames = 180;
constexpr float kFrame = 1.0f / 60.0f;

// Every frame drawn and presented, as while something moves (a still frame is not drawn).
class EveryFrameDrawn : public app::Backend {
public:
    explicit EveryFrameDrawn(app::DesktopBackend& inner) : inner_(inner) {}
    engine::Services Services() override { return inner_.Services(); }
    void ForceNetwork(bool reachable) override { inner_.ForceNetwork(reachable); }
    void ForceLanguage(engine::Language language) override { inner_.ForceLanguage(language); }
    bool Input(engine::Engine& engine) override { return inner_.Input(engine); }
    void Present(const engine::Engine& engine) override { inner_.Present(engine); }
    bool TakeRedraw() override { return true; }
    bool QuitRequested() const override { return inner_.QuitRequested(); }
    void NewGame(const engine::Assets& assets) override { inner_.NewGame(assets); }

private:
    app::DesktopBackend& inner_;
};

// The game in its room scene on the desktop back end, warmed up.
struct RoomOnScreen {
    std::unique_ptr<app::DesktopBackend> backend;
    std::unique_ptr<EveryFrameDrawn> drawn;
    std::unique_ptr<app::Runner> runner;
    app::Game* game = nullptr;
    sdl::Desktop* desktop = nullptr;
    std::string error;

    RoomOnScreen() {
        app::Options options;
        options.scene = "room1";
        options.content = bench::ContentFolder().string();
        backend = app::DesktopBackend::Open(options, {}, "", error);
        if (!backend) return;
        desktop = &backend->Desktop();
        // The cost of a frame drawn whole: with only what changed redrawn, an unchanged frame
        // would draw nothing.
        desktop->Renderer().SetPartialRedraw(false);
        // Offline, so the room shows its network notice, label included, as the scene file
        // lays it out for the bare frame.
        backend->ForceNetwork(false);
        drawn = std::make_unique<EveryFrameDrawn>(*backend);
        runner = app::Runner::Start(options, *drawn, error);
        if (!runner) return;
        if (!runner->Engine().FindByName("PanelRooms")) {
            error = "no room views in the room scene yet";
            runner.reset();
            return;
        }
        game = &runner->GetGame();
        // A new game opens the story and the how-to over the room: put them away as a player
        // would, so the frame is the room's first view.
        for (const char* close : {"CloseStory", "CloseHowtoplay"}) {
            for (int i = 0; i < 60; ++i) Frame();
            for (const auto& vc : game->Engine().VisibleControls())
                if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                    for (const auto& bind : b->onClick)
                        if (bind.handlerName == close) b->Click();
        }
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }
    ~RoomOnScreen() {
        runner.reset();  // the engine's pictures go before the renderer does
    }
    void Frame() { runner->Frame(kFrame); }
};

void GameFrame(benchmark::State& state) {
    RoomOnScreen room;
    if (!room.game) {
        state.SkipWithError(room.error.c_str());
        return;
    }
    const double x0 = bench::XServerCpuSeconds();
    for (auto _ : state) room.Frame();
    // What the X server spent on these frames, beside the process's own time.
    state.counters["x_server_us"] = benchmark::Counter((bench::XServerCpuSeconds() - x0) * 1e6, benchmark::Counter::kAvgIterations);
    const auto& stats = room.desktop->Renderer().Stats();
    state.SetLabel(std::to_string(stats.pictures) + " pictures, " + std::to_string(stats.solids) + " solids, " +
                   std::to_string(stats.glyphs) + " glyphs, " + std::to_string(stats.culled) + " culled");
}

}  // namespace

BENCHMARK(GameFrame)->Name("DrawnFrame/game")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
