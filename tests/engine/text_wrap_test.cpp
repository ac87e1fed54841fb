/*
 * Lays out short texts in a label of fixed width and checks on which line each character lands.
 * LinesOf starts a small world with one label, sets the text, rebuilds the label with the test
 * glyphs and reads the lines back from the vertex heights. The table then compares one number per
 * character, spaces included, so a break in the wrong place shows where it happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/utf8.h"
#include "support/test_world.h"

namespace {

// The line each character lands on, in a 500-unit box at size 100: five CJK cells or nine
// Latin ones a line (the headless glyphs' fixed cells).
std::vector<int> LinesOf(const std::string& text) {
    testing_support::TestWorld w;
    w.AddScene("t", R"({"scene": "t", "objects": [{"name": "Label", "size": [500, 600],
        "text": {"text": "", "size": 100, "align": "left", "valign": "top"}}]})");
    w.Start("t");
    auto* label = w.Find("Label").GetComponent<engine::Text>();
    label->SetText(text);
    label->Rebuild(w.glyphs);
    std::vector<char32_t> cps;
    engine::DecodeUtf8(text, cps);
    std::vector<int> lines;
    const float firstTop = label->Vertices().at(0).y;
    for (size_t i = 0; i < cps.size(); ++i)
        lines.push_back(static_cast<int>((label->Vertices().at(i * 4).y - firstTop + 1) / 120.0f));  // a space sits on its baseline
    return lines;
}

TEST(TextWrap, EastAsianPunctuationKeepsToItsWord) {
    struct Case {
        const char* text;
        std::vector<int> lines;
        const char* why;
    };
    const Case cases[] = {
        {"あいうえおかき", {0, 0, 0, 0, 0, 1, 1}, "between any two kana"},
        {"あいうえお、かき", {0, 0, 0, 0, 1, 1, 1, 1}, "a comma never starts a line: it takes the kana before it along"},
        {"あいうえお。", {0, 0, 0, 0, 1, 1}, "nor does a full stop"},
        {"あいうえおっと", {0, 0, 0, 0, 1, 1, 1}, "a small tsu stays with the kana before it"},
        {"あいうえ「お」", {0, 0, 0, 0, 1, 1, 1}, "an opening bracket never ends a line"},
        {"가나 다라마바", {0, 0, 0, 1, 1, 1, 1}, "Korean breaks between words"},
        {"가나다라마바사", {0, 0, 0, 0, 0, 1, 1}, "a word longer than the line breaks where it must"},
        {"hello world", {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, "Latin text breaks at the space"},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.text), c.lines) << c.text << ": " << c.why;
}

}  // namespace
