// The browser's side of the save code (save_code.js): the clipboard where the page may write
// it, and the browser's own prompt for typing or pasting a code back, as a canvas has no text
// field. A clipboard write is told when the browser has answered it.
#include <cstdlib>
#include <map>

#include "platform/web/browser_device.h"

extern "C" {
int re_save_code_give(int request, const char* text);  // 0: no clipboard here at all
char* re_save_code_take(const char* prompt);  // malloc'd; null when the player cancelled
}

namespace web {

namespace {

std::map<int, std::function<void(bool)>>& Waiting() {
    static std::map<int, std::function<void(bool)>> waiting;
    return waiting;
}

}  // namespace

void BrowserDevice::GiveTextThen(const std::string& text, std::function<void(bool)> done) {
    static int nextRequest = 1;
    const int request = nextRequest++;
    Waiting().emplace(request, std::move(done));
    if (!re_save_code_give(request, text.c_str())) TextGiven(request, false);
}

void TextGiven(int request, bool copied) {
    auto it = Waiting().find(request);
    if (it == Waiting().end()) return;
    auto done = std::move(it->second);
    Waiting().erase(it);
    done(copied);
}

std::optional<std::string> BrowserDevice::TakeText(const std::string& prompt) {
    char* text = re_save_code_take(prompt.c_str());
    if (!text) return std::nullopt;
    std::string out = text;
    std::free(text);
    return out;
}

}  // namespace web

extern "C" __attribute__((used)) void re_save_code_given(int request, int copied) { web::TextGiven(request, copied != 0); }
