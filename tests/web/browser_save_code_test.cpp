// The browser device's save code calls, natively, with the page's side played by a fake: what
// the clipboard takes, and the prompt's answer (null when the player cancels).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/browser_device.h"

namespace {

struct FakePrompt {
    bool clipboard = true;
    int request = 0;
    std::string given;
    std::string asked;
    std::optional<std::string> answer;
} prompt;

}  // namespace

extern "C" {
int re_save_code_give(int request, const char* text) {
    if (!prompt.clipboard) return 0;
    prompt.request = request;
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

// "Copied" waits for the browser's answer, which may be a refusal; a page without a clipboard
// answers at once.
TEST(BrowserSaveCode, TheCodeCountsAsCopiedOnlyWhenTheBrowserSaysSo) {
    web::BrowserDevice device;
    prompt = {};
    std::vector<bool> answers;
    device.GiveTextThen("RE1-ABCDE", [&](bool copied) { answers.push_back(copied); });
    EXPECT_EQ(prompt.given, "RE1-ABCDE");
    EXPECT_TRUE(answers.empty()) << "told before the browser answered";
    const int refused = prompt.request;
    device.GiveTextThen("RE1-FGHJK", [&](bool copied) { answers.push_back(copied); });
    web::TextGiven(prompt.request, true);
    web::TextGiven(refused, false);
    web::TextGiven(refused, true);  // a second answer to the same write is nobody's
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    prompt.clipboard = false;
    device.GiveTextThen("RE1-KLMNP", [&](bool copied) { answers.push_back(copied); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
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
