// The device as a browser shows it: network from navigator.onLine, the language from
// navigator.languages, the screen from the canvas's size, devicePixelRatio and the safe-area
// insets, links opened in a new tab (https only), and a phone when the browser runs on one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform.h"

namespace web {

class BrowserDevice : public engine::DeviceServices {
public:
    bool NetworkReachable() override;
    engine::Language SystemLanguage() override;
    void OpenUrl(const std::string& url) override;
    void Quit() override;
    bool IsPhone() const override;
    engine::Vec2 ScreenSize() const override;
    engine::Rect SafeArea() const override;
    float DeviceScale() const override;
    bool PrefersReducedMotion() const override;
    // The save code: copied to the clipboard where the page may, typed or pasted into the
    // browser's own prompt (browser_save_code.cpp).
    void GiveTextThen(const std::string& text, std::function<void(bool)> done) override;
    std::optional<std::string> TakeText(const std::string& prompt) override;

    bool QuitRequested() const { return quit_; }
    // The command line's or a test's answers instead of the browser's.
    void ForceNetwork(bool reachable) { network_ = reachable; }
    void ForceLanguage(engine::Language language) { language_ = language; }

private:
    bool quit_ = false;
    std::optional<bool> network_;
    std::optional<engine::Language> language_;
};

// The page's answer to a clipboard write (save_code.js).
void TextGiven(int request, bool copied);

// The first of the browser's languages that the game knows, else the first one.
engine::Language PreferredLanguage(const std::string& languages);

// Only https addresses leave the game.
bool IsOpenableUrl(const std::string& url);

class ConsoleLog : public engine::LogSink {
public:
    void Write(engine::LogGroup group, std::string_view line) override;
};

}  // namespace web
