// The driver's host on the desktop back end: a real window (offscreen under
// SDL_VIDEODRIVER=offscreen), real fonts, drawing and sound, fixed 1/60 s frames through the
// runner, and screenshots of what the canvas shows. The store is in memory unless --store names
// a file, so a script never touches the player's save.
#pragma once

#include <memory>

#include "app/desktop_backend.h"
#include "app/options.h"
#include "app/runner_host.h"

namespace app {

class SdlHost : public RunnerHost {
public:
    // Null with `error` when there is no window to be had.
    static std::unique_ptr<SdlHost> Create(const Options& options, std::string& error);
    ~SdlHost() override;

    bool Start(std::string& errors) override;

    engine::KeyValueStore& Store() override { return backend_->Store(); }
    bool SetPhone(bool phone, std::string& error) override;
    void SetBackground(bool background) override;

    std::vector<std::string> TakeSounds() override;
    std::vector<std::string> PlayingLoops() override;
    std::vector<std::string> LogLines() const override { return Desktop().Log().Lines(); }
    std::vector<std::string> OpenedUrls() const override { return Desktop().Device().OpenedUrls(); }
    bool QuitRequested() const override {
        return GetRunner() ? GetRunner()->QuitRequested() : backend_->QuitRequested();
    }
    bool Screenshot(const std::string& file, std::string& error) override;
    bool PlayOnTheClock(double seconds, std::string& error) override;

    sdl::Desktop& Desktop() const { return backend_->Desktop(); }

private:
    explicit SdlHost(Options options) : RunnerHost(std::move(options)) {}
    Backend& RunnerBackend() override { return *backend_; }

    std::unique_ptr<DesktopBackend> backend_;
    size_t soundsTaken_ = 0;
    bool frameStats_ = false;  // each play says how many frames it presented
};

}  // namespace app
