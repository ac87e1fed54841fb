// The desktop back end as the runner sees it: the SDL window, sound, fonts and device of
// sdl::Desktop, and the save the options name.
#pragma once

#include <memory>
#include <string>

#include "app/backend.h"
#include "app/options.h"
#include "platform/sdl/desktop.h"

namespace app {

class DesktopBackend : public Backend {
public:
    // Null with `error` when there is no window to be had. The save is the file of --store,
    // else `defaultStore` (empty: memory). The command line's --fullscreen, --offline and
    // --lang are applied here.
    static std::unique_ptr<DesktopBackend> Open(const Options& options, sdl::DesktopOptions desktop,
                                                const std::string& defaultStore, std::string& error);

    engine::Services Services() override { return desktop_->Services(store_.get()); }
    void ForceNetwork(bool reachable) override { desktop_->Device().ForceNetwork(reachable); }
    void ForceLanguage(engine::Language language) override { desktop_->Device().ForceLanguage(language); }
    bool Input(engine::Engine& engine) override { return desktop_->PumpEvents(engine); }
    bool InBackground() const override { return desktop_->InBackground(); }
    void Present(const engine::Engine& engine) override { desktop_->Present(engine); }
    bool TakeRedraw() override { return desktop_->TakeRedraw(); }
    bool QuitRequested() const override { return desktop_->Device().QuitRequested(); }
    void NewGame(const engine::Assets& assets) override;

    sdl::Desktop& Desktop() { return *desktop_; }
    engine::KeyValueStore& Store() { return *store_; }

private:
    DesktopBackend() = default;

    std::unique_ptr<sdl::Desktop> desktop_;
    std::unique_ptr<engine::KeyValueStore> store_;
};

}  // namespace app
