/*
 * Answers the engine's device queries from the window, the environment, the routing table and
 * SDL's clipboard. Forced values win over the system's for network and language, and failures to
 * open an address or set the clipboard go to the log instead of stopping the game.
 */
#include "platform/sdl/desktop_device.h"

#include <SDL.h>

#include "platform/linux/route_table.h"
#include "platform/linux/system_language.h"
#include "platform/sdl/window.h"

namespace sdl {

bool DesktopDevice::NetworkReachable() {
    if (forcedNetwork_) return *forcedNetwork_;
    std::uint64_t now = SDL_GetTicks64();
    // routeChecked_ makes the first call read the file even when the tick count is still under
    // 1000; later calls within a second reuse the answer.
    if (!routeChecked_ || now - routeCheckedAt_ >= 1000) {
        routeUp_ = linux_os::HasDefaultRouteInFile();
        routeCheckedAt_ = now;
        routeChecked_ = true;
    }
    return routeUp_;
}

engine::Language DesktopDevice::SystemLanguage() {
    if (forcedLanguage_) return *forcedLanguage_;
    return linux_os::SystemLanguageFromEnvironment();
}

void DesktopDevice::OpenUrl(const std::string& url) {
    std::string error;
    if (!opener_.Open(url, error)) {
        log_.Write(engine::LogGroup::Engine, error);
        return;
    }
    opened_.push_back(url);
}

engine::Vec2 DesktopDevice::ScreenSize() const {
    if (!window_) return {engine::kCanvasWidth, engine::kCanvasHeight};
    return window_->OutputSize();
}

engine::Rect DesktopDevice::SafeArea() const {
    // A desktop window has no notch or rounded corners: all of it is safe.
    engine::Vec2 size = ScreenSize();
    return {0, 0, size.x, size.y};
}

float DesktopDevice::DeviceScale() const { return window_ ? window_->PixelsPerUnit() : 1.0f; }

bool DesktopDevice::GiveText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    log_.Write(engine::LogGroup::Engine, std::string("clipboard: ") + SDL_GetError());
    return false;
}

std::optional<std::string> DesktopDevice::TakeText(const std::string&) {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out = text;
    // SDL allocated the text, so it goes back through SDL_free once copied.
    SDL_free(text);
    return out;
}

}  // namespace sdl
