/*
 * Answers the engine's questions about the device by calling the page's re_device functions anew
 * each time, with no caching. Network and language answers set through the Force methods win over
 * the browser's. Screen size, safe area and scale are all cut from one seven-float reading.
 */
#include "platform/web/browser_device.h"

#include <cstdlib>
#include <string>

#include "engine/split.h"
#include "platform/web/web_calls.h"

namespace web {

namespace {

struct Screen {
    // Width and height are at 0 and 1, the safe area's x, y, w and h at 2 to 5, the scale at 6.
    float values[7] = {};
};

Screen ReadScreen() {
    Screen s;
    re_device_screen(s.values);
    return s;
}

}  // namespace

engine::Language PreferredLanguage(const std::string& languages) {
    std::optional<engine::Language> first;
    for (const std::string_view code : engine::SplitOn(languages, ',')) {
        if (code.empty()) continue;
        const engine::Language l = engine::ParseLanguage(code);
        if (l != engine::Language::Other) return l;
        // Only a code parsed as Other gets here, so English is returned just for a list without
        // codes, such as "" or ",".
        if (!first) first = l;
    }
    return first.value_or(engine::Language::English);
}

bool IsOpenableUrl(const std::string& url) {
    return url.rfind("https://", 0) == 0 && url.find_first_of(" \n\r\t\"<>") == std::string::npos;
}

bool BrowserDevice::NetworkReachable() { return network_.value_or(re_device_online() != 0); }

engine::Language BrowserDevice::SystemLanguage() {
    if (language_) return *language_;
    char* text = re_device_languages();
    std::string languages = text ? text : "";
    // The text is already copied, and freeing null does nothing.
    std::free(text);
    return PreferredLanguage(languages);
}

void BrowserDevice::OpenUrl(const std::string& url) {
    if (IsOpenableUrl(url)) re_device_open_url(url.c_str());
}

void BrowserDevice::Quit() {
    // A page cannot close itself: the page goes back where the player came from, or says the
    // game has ended.
    quit_ = true;
    re_device_quit();
}

bool BrowserDevice::IsPhone() const { return re_device_is_android() != 0; }

engine::Vec2 BrowserDevice::ScreenSize() const {
    const Screen s = ReadScreen();
    return {s.values[0], s.values[1]};
}

engine::Rect BrowserDevice::SafeArea() const {
    const Screen s = ReadScreen();
    return {s.values[2], s.values[3], s.values[4], s.values[5]};
}

float BrowserDevice::DeviceScale() const { return ReadScreen().values[6]; }

void ConsoleLog::Write(engine::LogGroup group, std::string_view line) {
    // A string_view need not end in a null, so a terminated copy is passed.
    re_log(static_cast<int>(group), std::string(line).c_str());
}

bool BrowserDevice::PrefersReducedMotion() const { return re_device_reduced_motion() != 0; }

}  // namespace web
