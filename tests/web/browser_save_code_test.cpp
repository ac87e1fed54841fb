// The browser device's save code calls, natively, with the page's side played by a fake: what
// the clipboard takes, and the prompt's answer (null when the player cancels).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/web/browser_device.h"

namespace {

struct FakePrompt {
    bool clipboard = true;
    std::string given;
    std::string asked;
    std::optional<std::string> answer;
} prompt;

}  // namespace

extern "C" {
int re_save_code_give(const char* text) {
    if (!prompt.clipboard) return 0;
    prompt.given = text;
    return 1;
}
char* re_save_code_take(const char* question) {
    prompt.asked = question;
    if (!prompt.answer) return nullptr;
    char* p = static_cast<char*>(std::malloc(prompt.answer->size() + 1));
    std::memcpy(p, prompt.answer->c_str(), prompt.answer->size() + 1);
    return p;
}
}

namespace {

TEST(BrowserSaveCode, TheCodeGoesToTheClipboardWhereThePageMay) {
    web::BrowserDevice device;
    prompt = {};
    EXPECT_TRUE(device.GiveText("RE1-ABCDE"));
    EXPECT_EQ(prompt.given, "RE1-ABCDE");
    prompt.clipboard = false;
    EXPECT_FALSE(device.GiveText("RE1-FGHJK"));
}

TEST(BrowserSaveCode, ThePromptsAnswerComesBackAndACancelIsNothing) {
    web::BrowserDevice device;
    prompt = {};
    prompt.answer = "re1 abcde ñ";
    EXPECT_EQ(device.TakeText("Paste your save code"), "re1 abcde ñ");
    EXPECT_EQ(prompt.asked, "Paste your save code");
    prompt.answer.reset();
    EXPECT_EQ(device.TakeText("Paste your save code"), std::nullopt);
    prompt.answer = "";
    EXPECT_EQ(device.TakeText("?"), "");
}

}  // namespace
