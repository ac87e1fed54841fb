// The browser's side of the save code (save_code.js): the clipboard where the page may write
// it, and the browser's own prompt for typing or pasting a code back, as a canvas has no text
// field.
#include <cstdlib>

#include "platform/web/browser_device.h"

extern "C" {
int re_save_code_give(const char* text);
char* re_save_code_take(const char* prompt);  // malloc'd; null when the player cancelled
}

namespace web {

bool BrowserDevice::GiveText(const std::string& text) { return re_save_code_give(text.c_str()) != 0; }

std::optional<std::string> BrowserDevice::TakeText(const std::string& prompt) {
    char* text = re_save_code_take(prompt.c_str());
    if (!text) return std::nullopt;
    std::string out = text;
    std::free(text);
    return out;
}

}  // namespace web
