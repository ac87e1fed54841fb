// Device services of the desktop: network from the routing table, language from the locale
// variables (both overridable from the command line), the browser through xdg-open, and the
// window's size for the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/linux/url_opener.h"

namespace sdl {

class Window;

class DesktopDevice : public engine::DeviceServices {
public:
    DesktopDevice(const Window* window, engine::LogSink& log) : window_(window), log_(log) {}

    // Overrides: --offline, --lang and the driver's switches.
    void ForceNetwork(std::optional<bool> reachable) { forcedNetwork_ = reachable; }
    void ForceLanguage(std::optional<engine::Language> language) { forcedLanguage_ = language; }

    bool NetworkReachable() override;
    engine::Language SystemLanguage() override;
    void OpenUrl(const std::string& url) override;
    void Quit() override { quitRequested_ = true; }
    bool IsPhone() const override { return false; }
    engine::Vec2 ScreenSize() const override;
    engine::Rect SafeArea() const override;
    float DeviceScale() const override;
    // The system clipboard; a game in a window can paste but not prompt.
    bool GiveText(const std::string& text) override;
    std::optional<std::string> TakeText(const std::string& prompt) override;

    bool QuitRequested() const { return quitRequested_; }
    void ClearQuit() { quitRequested_ = false; }
    // Addresses handed to the browser, in order.
    const std::vector<std::string>& OpenedUrls() const { return opened_; }

private:
    const Window* window_;
    engine::LogSink& log_;
    std::optional<bool> forcedNetwork_;
    std::optional<engine::Language> forcedLanguage_;
    linux_os::UrlOpener opener_;
    std::vector<std::string> opened_;
    bool quitRequested_ = false;
    // The routing table is read at most once a second, however often the game asks.
    std::uint64_t routeCheckedAt_ = 0;
    bool routeUp_ = false;
    bool routeChecked_ = false;
};

}  // namespace sdl
