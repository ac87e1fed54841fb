// The windowed game: the desktop back end, the player's save, and the frame loop. With
// --frames N the loop runs N fixed 1/60 s frames (so a screenshot after them is the same on
// every machine); otherwise it runs on the clock, paced by vsync or a 60 Hz timer.
#include <SDL.h>

#include <algorithm>
#include <future>
#include <optional>
#include <ostream>

#include "app/driver.h"
#include "app/run.h"
#include "app/sdl_host.h"
#include "platform/store/sqlite_store.h"

namespace app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

int RunDesktopScript(const Options& options, std::ostream& err) {
    std::string error;
    auto host = SdlHost::Create(options, error);
    if (!host) {
        err << "roomescape: " << error << "\n";
        return 1;
    }
    int status = RunScript(*host, options.script, err);
    if (status == 0 && !options.screenshot.empty() && host->Running()) {
        if (!host->Screenshot(options.screenshot, error)) {
            err << "roomescape: " << error << "\n";
            return 1;
        }
    }
    return status;
}

class FramePacer {
public:
    explicit FramePacer(bool vsync) : vsync_(vsync), last_(SDL_GetPerformanceCounter()) {}
    // Seconds since the last frame, after waiting for the 60 Hz tick when there is no vsync.
    float Next() {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency; };
        if (!vsync_) {
            double wait = kFrameSeconds - elapsed();
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
            while (elapsed() < kFrameSeconds) {
            }
        }
        double dt = elapsed();
        last_ = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) must not jump the game clock.
        return static_cast<float>(std::min(dt, 0.1));
    }
    void Restart() { last_ = SDL_GetPerformanceCounter(); }

private:
    bool vsync_;
    Uint64 last_;
};

}  // namespace

int RunDesktop(const Options& options, std::ostream& out, std::ostream& err) {
    if (!options.script.empty()) return RunDesktopScript(options, err);

    // The scene files are read and checked while the save, the window and the fonts open.
    // The first scene's pictures decode meanwhile, as soon as its check has named them.
    std::string checkErrors;
    std::optional<sdl::DecodedAhead> firstPictures;
    auto checked = std::async(std::launch::async, [&] {
        return Game::Check(options, checkErrors, [&](const engine::Assets& assets) {
            std::vector<std::string> paths;
            for (size_t i = 0; i < assets.PictureCount(); ++i)
                paths.push_back(assets.Resolve(assets.PicturePath(engine::PictureId{static_cast<int>(i)})).string());
            firstPictures = sdl::DecodeAhead(std::move(paths));
        });
    });
    std::string error;
    sdl::DesktopOptions desktopOptions;
    desktopOptions.window.fullscreen = options.fullscreen;
    auto desktop = sdl::Desktop::Open(desktopOptions, error);
    if (!desktop) {
        err << "roomescape: " << error << "\n";
        return 1;
    }
    auto store = OpenStore(options, store::SqliteStore::DefaultPath().string(), desktop->Log(), error);
    if (!store) {
        err << "roomescape: " << error << "\n";
        return 1;
    }
    if (options.offline) desktop->Device().ForceNetwork(false);
    if (!options.language.empty()) desktop->Device().ForceLanguage(engine::ParseLanguage(options.language));

    desktop->NewGame();
    auto game = checked.get();
    if (firstPictures) desktop->Renderer().Pictures().Adopt(std::move(*firstPictures));
    if (!game) {
        err << checkErrors;
        return 1;
    }
    if (!game->Open(options, desktop->Services(store.get()), error)) {
        err << error;
        return 1;
    }
    engine::Engine& engine = game->Engine();
    FramePacer pacer(desktop->GetWindow().VSync());
    long frames = 0;
    while (!options.frames || frames < *options.frames) {
        if (!desktop->PumpEvents(engine) || desktop->Device().QuitRequested()) break;
        if (desktop->InBackground()) {
            // In the background the game stands still; wake for the next window event.
            SDL_WaitEventTimeout(nullptr, 100);
            pacer.Restart();
            continue;
        }
        float dt = options.frames ? static_cast<float>(kFrameSeconds) : pacer.Next();
        game->Frame(dt);
        desktop->Present(engine);
        ++frames;
    }
    if (!options.screenshot.empty()) {
        if (!desktop->Screenshot(engine, options.screenshot, error)) {
            err << "roomescape: " << error << "\n";
            return 1;
        }
    }
    // Flushed at once: whoever waits for the frames hears of them before the teardown.
    if (options.frames) out << "ran " << frames << " frames; scene \"" << engine.SceneName() << "\"" << std::endl;
    return 0;
}

}  // namespace app
