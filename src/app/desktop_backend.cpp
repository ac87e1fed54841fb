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
    backend->store_ = OpenStore(options, defaultStore, backend->desktop_->Log());
    ApplyDeviceOptions(options, *backend);
    return backend;
}

void DesktopBackend::NewGame() {
    desktop_->NewGame();
    desktop_->Device().ClearQuit();
}

}  // namespace app
