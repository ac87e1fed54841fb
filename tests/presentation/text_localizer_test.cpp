// The localiser picks one text by the system language, once, and keeps the authored size where
// its size for that language is 0.
#include <gtest/gtest.h>

#include "engine/platform.h"
#include "engine/ui.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Starts a label under one device language after another and checks which text and font size it
// ends up with. Each case builds its own world and sets the language before Start, because the
// choice is made as the label starts. The authored text and size, "New game" at 48, are the
// fallback. Afterwards the test alters both label and language to show that the choice is not made
// again.
TEST(TextLocalizer, LanguageRules) {
    struct Case {
        engine::Language language;
        const char* text;
        float size;
        const char* why;
    } cases[] = {
        {engine::Language::English, "New game", 48, "English keeps the authored label"},
        {engine::Language::Japanese, "はじめから", 52, "Japanese text and size"},
        {engine::Language::Korean, "새 게임", 44, "Korean text and size"},
        {engine::Language::ChineseTraditional, "新遊戲", 48, "Traditional Chinese with size 0 keeps the size"},
        {engine::Language::ChineseSimplified, "New game", 48, "Simplified Chinese keeps the authored label"},
        {engine::Language::Other, "New game", 48, "any other language too"},
    };
    for (const auto& c : cases) {
        TestWorld w;
        w.device.language = c.language;
        w.AddScene("a", R"({"scene": "a", "objects": [{"name": "Label", "size": [600, 100],
            "text": {"text": "New game", "size": 48},
            "components": [{"class": "TextLocalizer", "fields": {
                "JapaneseText": "はじめから", "JapaneseFontSize": 52,
                "koreanText": "새 게임", "koreanFontSize": 44,
                "ChineseText": "新遊戲", "ChineseFontSize": 0}}]}]})");
        w.Start("a");
        w.Frames(1);
        auto& label = *w.Find("Label").GetComponent<engine::Text>();
        EXPECT_EQ(label.GetText(), c.text) << c.why;
        EXPECT_EQ(label.FontSize(), c.size) << c.why;

        // The new text matches none of the authored or translated ones, and Japanese has a
        // translation, so a second run of the localiser would overwrite it and fail the check
        // below.
        label.SetText("changed later");
        w.device.language = engine::Language::Japanese;
        w.Frames(2);
        EXPECT_EQ(label.GetText(), "changed later") << "it runs once, when the label starts";
    }
}

}  // namespace
