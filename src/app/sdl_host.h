// The driver's host on the desktop back end: a real window (offscreen under
// SDL_VIDEODRIVER=offscreen), real fonts, drawing and sound, fixed 1/60 s frames, and
// screenshots of what the canvas shows. The store is in memory unless --store names a file,
// so a script never touches the player's save.
#pragma once

#include <memory>

#include "app/host.h"
#include "app/options.h"
#include "platform/sdl/desktop.h"

namespace app {

class SdlHost : public Host {
public:
    // Null with `error` when there is no window to be had.
    static std::unique_ptr<SdlHost> Create(const Options& options, std::string& error);
    ~SdlHost() override;

    bool Start(std::string& errors) override;
    Game* Running() override { return game_.get(); }
    void Frame() override;
    float FrameLength() const override { return 1.0f / 60.0f; }

    engine::KeyValueStore& Store() override { return *store_; }
    void SetNetwork(bool reachable) override { desktop_->Device().ForceNetwork(reachable); }
    void SetLanguage(engine::Language language) override { desktop_->Device().ForceLanguage(language); }

    std::vector<std::string> TakeSounds() override;
    std::vector<std::string> PlayingLoops() override;
    std::vector<std::string> LogLines() const override { return desktop_->Log().Lines(); }
    std::vector<std::string> OpenedUrls() const override { return desktop_->Device().OpenedUrls(); }
    bool QuitRequested() const override { return closed_ || desktop_->Device().QuitRequested(); }
    bool Screenshot(const std::string& file, std::string& error) override;

    sdl::Desktop& Desktop() { return *desktop_; }

private:
    explicit SdlHost(Options options) : options_(std::move(options)) {}

    Options options_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<sdl::Desktop> desktop_;
    std::unique_ptr<Game> game_;
    size_t soundsTaken_ = 0;
    bool closed_ = false;
};

// The store the options name: the file of --store, else `fallback` (empty: memory). A file that
// cannot be used is recovered and said once in `log` (store::OpenGiven, store::OpenOrRecover);
// null, with the reason in `error`, only when --store names a file that is not this game's save.
std::unique_ptr<engine::KeyValueStore> OpenStore(const Options& options, const std::string& fallback, engine::LogSink& log,
                                                 std::string& error);

}  // namespace app
