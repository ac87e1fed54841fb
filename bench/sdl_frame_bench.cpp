// CPU time of one drawn frame in the room (every component's step, the draw list, drawing the
// visible view, the inventory bar and the buttons through the desktop back end, presenting)
// against a bare SDL loop that draws the same view on the same kind of window as a program
// written from scratch would: the view's pictures as the scene file places them, loaded whole
// from their PNG files, one copy each, each label one texture. Both count the CPU of every
// thread of the process (a GL driver draws on threads of its own).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_backend.h"
#include "app/runner.h"
#include "bare/bare_drawing.h"
#include "bench_support.h"
#include "engine/ui.h"
#include "platform/sdl/desktop.h"
#include "scene_view.h"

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
    for (auto _ : state) room.Frame();
    const auto& stats = room.desktop->Renderer().Stats();
    state.SetLabel(std::to_string(stats.pictures) + " pictures, " + std::to_string(stats.solids) + " solids, " +
                   std::to_string(stats.glyphs) + " glyphs, " + std::to_string(stats.culled) + " culled");
}

// The room's first view as the scene file lays it out, ready to draw.
struct BareFrame {
    std::vector<bare::Placed> placed;
    std::map<std::string, SDL_Texture*> pictures;
    std::vector<SDL_Texture*> labels;
    std::string error;

    explicit BareFrame(RoomOnScreen& room) {
        SDL_Renderer* renderer = room.desktop->GetWindow().Renderer();
        const screen::Letterbox canvas = room.desktop->GetWindow().CanvasBox();
        const auto content = bench::ContentFolder();
        for (const auto& piece : bench::PiecesOnCanvas(content, "room1", error)) {
            const engine::Rect dst = canvas.ToPixels(engine::Rect{piece.x, piece.y, piece.w, piece.h});
            SDL_Texture* texture = nullptr;
            switch (piece.kind) {
                case bench::ViewPiece::Kind::Picture: {
                    SDL_Texture*& t = pictures[piece.picture];
                    if (!t) t = bare::LoadPicture(renderer, (content / piece.picture).string());
                    if (!t) continue;
                    texture = t;
                    break;
                }
                case bench::ViewPiece::Kind::Solid:
                    break;
                case bench::ViewPiece::Kind::Label:
                    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                std::max(1, static_cast<int>(dst.w)), std::max(1, static_cast<int>(dst.h)));
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                    labels.push_back(texture);
                    break;
            }
            placed.push_back({texture, {dst.x, dst.y, dst.w, dst.h}, 0, {piece.r, piece.g, piece.b, piece.a}});
        }
    }
    ~BareFrame() {
        for (auto& [path, t] : pictures)
            if (t) SDL_DestroyTexture(t);
        for (SDL_Texture* t : labels) SDL_DestroyTexture(t);
    }
};

void BareSdlFrame(benchmark::State& state) {
    RoomOnScreen room;
    if (!room.game) {
        state.SkipWithError(room.error.c_str());
        return;
    }
    BareFrame frame(room);
    if (frame.placed.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    SDL_Renderer* renderer = room.desktop->GetWindow().Renderer();
    SDL_Event event;
    for (auto _ : state) {
        while (SDL_PollEvent(&event)) {
        }
        bare::DrawFrame(renderer, frame.placed);
    }
    state.SetLabel(std::to_string(frame.placed.size()) + " copies (" + std::to_string(frame.pictures.size()) + " picture files, " +
                   std::to_string(frame.labels.size()) + " labels)");
}

}  // namespace

BENCHMARK(GameFrame)->Name("DrawnFrame/game")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BareSdlFrame)->Name("DrawnFrame/bare")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
