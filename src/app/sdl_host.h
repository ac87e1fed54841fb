// The driver's host on the desktop back end: a real window (offscreen under
// SDL_VIDEODRIVER=offscreen), real fonts, drawing and sound, fixed 1/60 s frames through the
// runner, and screenshots of what the canvas shows. The store is in memory unless --store names
// a file, so a script never touches the player's save.
#pragma once

#include <memory>

#include "app/desktop_backend.h"
#include "app/host.h"
#include "app/options.h"
#include "app/runner.h"

namespace app {

class SdlHost : public Host {
public:
    // Null with `error` when there is no window to be had.
    static std::unique_ptr<SdlHost> Create(const Options& options, std::string& error);
    ~SdlHost() override;

    bool Start(std::string& errors) override;
    Game* Running() override { return runner_ ? &runner_->GetGame() : nullptr; }
    void Frame() override;
    float FrameLength() const override { return 1.0f / 60.0f; }

    engine::KeyValueStore& Store() override { return backend_->Store(); }
    void SetNetwork(bool reachable) override { backend_->ForceNetwork(reachable); }
    void SetLanguage(engine::Language language) override { backend_->ForceLanguage(language); }
    bool SetPhone(bool phone, std::string& error) override;
    void SetBackground(bool background) override;

    std::vector<std::string> TakeSounds() override;
    std::vector<std::string> PlayingLoops() override;
    std::vector<std::string> LogLines() const override { return Desktop().Log().Lines(); }
    std::vector<std::string> OpenedUrls() const override { return Desktop().Device().OpenedUrls(); }
    bool QuitRequested() const override { return runner_ ? runner_->QuitRequested() : backend_->QuitRequested(); }
    bool Screenshot(const std::string& file, std::string& error) override;

    sdl::Desktop& Desktop() const { return backend_->Desktop(); }

private:
    explicit SdlHost(Options options) : options_(std::move(options)) {}

    Options options_;
    std::unique_ptr<DesktopBackend> backend_;
    std::unique_ptr<Runner> runner_;
    size_t soundsTaken_ = 0;
};

}  // namespace app
