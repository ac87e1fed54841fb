// CPU time of one drawn frame in the room (every component's step, the draw list, drawing the
// visible view, the inventory bar and any window through the desktop back end, presenting)
// against a bare SDL loop that copies the same pictures to the same places on the same kind of
// window: the least any program showing that frame must pay.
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
#include "engine/texture.h"
#include "platform/sdl/desktop.h"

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
        drawn = std::make_unique<EveryFrameDrawn>(*backend);
        runner = app::Runner::Start(options, *drawn, error);
        if (!runner) return;
        if (!runner->Engine().FindByName("PanelRooms")) {
            error = "no room views in the room scene yet";
            runner.reset();
            return;
        }
        game = &runner->GetGame();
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

// The frame the game drew, as one copy per visible picture: labels become one texture each, as
// a program that renders its text once would draw them.
struct BareFrame {
    std::vector<bare::Placed> placed;
    std::map<int, SDL_Texture*> pictures;
    std::vector<SDL_Texture*> owned;

    BareFrame(RoomOnScreen& room) {
        SDL_Renderer* renderer = room.desktop->GetWindow().Renderer();
        const sdl::Letterbox canvas = room.desktop->GetWindow().CanvasBox();
        const engine::Rect canvasPx = canvas.CanvasPixels();
        const auto& assets = room.game->Assets();
        auto add = [&](const engine::DrawCommand& cmd, engine::Rect dst) {
            engine::Rect clip = canvasPx;
            if (!dst.Overlaps(clip)) return;
            SDL_Texture* texture = nullptr;
            switch (cmd.kind) {
                case engine::DrawCommand::Kind::Picture: {
                    SDL_Texture*& t = pictures[cmd.picture.id];
                    if (!t) t = bare::LoadPicture(renderer, assets.Resolve(assets.PicturePath(cmd.picture)).string());
                    if (!t) return;
                    texture = t;
                    break;
                }
                case engine::DrawCommand::Kind::Solid:
                    break;
                case engine::DrawCommand::Kind::Text:
                case engine::DrawCommand::Kind::Texture:
                    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                std::max(1, static_cast<int>(dst.w)), std::max(1, static_cast<int>(dst.h)));
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                    owned.push_back(texture);
                    break;
            }
            auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            placed.push_back({texture, {dst.x, dst.y, dst.w, dst.h}, -cmd.rotation,
                              {byte(cmd.tint.r), byte(cmd.tint.g), byte(cmd.tint.b), byte(cmd.tint.a)}});
        };
        const engine::DrawList& list = room.game->Engine().Drawn();
        for (const auto& cmd : list.scene) add(cmd, canvas.ToPixels(cmd.dst));
        for (const auto& cmd : list.gui) add(cmd, cmd.dst);
    }
    ~BareFrame() {
        for (auto& [id, t] : pictures)
            if (t) SDL_DestroyTexture(t);
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    }
};

void BareSdlFrame(benchmark::State& state) {
    RoomOnScreen room;
    if (!room.game) {
        state.SkipWithError(room.error.c_str());
        return;
    }
    BareFrame frame(room);
    SDL_Renderer* renderer = room.desktop->GetWindow().Renderer();
    SDL_Event event;
    for (auto _ : state) {
        while (SDL_PollEvent(&event)) {
        }
        bare::DrawFrame(renderer, frame.placed);
    }
    state.SetLabel(std::to_string(frame.placed.size()) + " copies");
}

}  // namespace

BENCHMARK(GameFrame)->Name("DrawnFrame/game")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSdlFrame)->Name("DrawnFrame/bare")->Unit(benchmark::kMicrosecond);
