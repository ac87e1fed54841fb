/*
 * Builds the desktop back end in order of need: the window first, then the store, which reports to
 * the desktop's log, then the device switches. If either opening fails, the half-built back end is
 * destroyed and null returned.
 */
#include "app/desktop_backend.h"

#include "app/open_store.h"
#include "app/runner.h"

namespace app {

std::unique_ptr<DesktopBackend> DesktopBackend::Open(const Options& options, sdl::DesktopOptions desktop,
                                                     const std::string& defaultStore, std::string& error) {
    std::unique_ptr<DesktopBackend> backend(new DesktopBackend());
    desktop.window.fullscreen = options.fullscreen;
    backend->desktop_ = sdl::Desktop::Open(desktop, error);
    if (!backend->desktop_) return nullptr;
    backend->store_ = OpenStore(options, defaultStore, backend->desktop_->Log(), error);
    if (!backend->store_) return nullptr;
    ApplyDeviceOptions(options, *backend);
    return backend;
}

void DesktopBackend::NewGame(const engine::Assets& assets) {
    desktop_->NewGame(assets);
    // QuitRequested reads the device, which outlives a run, so the last run's quit is cleared
    // here.
    desktop_->Device().ClearQuit();
}

}  // namespace app
