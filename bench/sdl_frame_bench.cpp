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

#include "app/game.h"
#include "bare/bare_drawing.h"
#include "bench_support.h"
#include "engine/texture.h"
#include "platform/sdl/desktop.h"
#include "platform/store/memory_store.h"

namespace {

constexpr int kWarmUpFrames = 180;
constexpr float kFrame = 1.0f / 60.0f;

// The game in its room scene on the desktop back end, warmed up.
struct RoomOnScreen {
    store::MemoryStore store;
    std::unique_ptr<sdl::Desktop> desktop;
    std::unique_ptr<app::Game> game;
    std::string error;

    RoomOnScreen() {
        desktop = sdl::Desktop::Open({}, error);
        if (!desktop) return;
        app::Options options;
        options.scene = "room1";
        options.content = bench::ContentFolder().string();
        game = app::Game::Check(options, error);
        if (!game) return;
        desktop->NewGame(game->Assets());
        if (!game->Open(options, desktop->Services(&store), error)) {
            game.reset();
            return;
        }
        if (!game->Engine().FindByName("PanelRooms")) {
            error = "no room views in the room scene yet";
            game.reset();
            return;
        }
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }
    ~RoomOnScreen() {
        game.reset();  // the engine's pictures go before the renderer does
    }
    void Frame() {
        desktop->PumpEvents(game->Engine());
        game->Frame(kFrame);
        desktop->Present(game->Engine());
    }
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
