// Which of the game's languages a locale or language tag names: the script subtag, when there is
// one, decides between Simplified and Traditional Chinese before the region does.
#include <gtest/gtest.h>

#include "engine/platform.h"

namespace {

using engine::Language;

// Several rows sit right beside another to pin an edge. In zh-Hant-CN and zh-Hans-HK script and
// region disagree, so reading the region first would get both wrong. zh_TW and zh_TWX differ by
// one letter, so matching the region by its beginning would make the second Traditional; jav does
// the same for ja. An empty code, C and POSIX give English, while a real but unsupported language
// gives Other, so the two fallbacks must stay apart.
TEST(ParseLanguage, LocalesAndTags) {
    struct Case {
        const char* code;
        Language language;
        const char* why;
    } cases[] = {
        {"ja_JP.UTF-8", Language::Japanese, "a glibc locale"},
        {"ko", Language::Korean, "a bare language"},
        {"KO-kr", Language::Korean, "case does not matter"},
        {"zh_TW.UTF-8", Language::ChineseTraditional, "a region that writes Traditional"},
        {"zh-HK", Language::ChineseTraditional, "so does Hong Kong"},
        {"zh_MO", Language::ChineseTraditional, "and Macao"},
        {"zh-Hant", Language::ChineseTraditional, "the Traditional script by name"},
        {"zh-Hant-CN", Language::ChineseTraditional, "the script wins over a Simplified region"},
        {"zh-Hans-HK", Language::ChineseSimplified, "the script wins over a Traditional region"},
        {"zh_Hans_TW.UTF-8", Language::ChineseSimplified, "also written as a locale"},
        {"zh-Hans", Language::ChineseSimplified, "the Simplified script by name"},
        {"zh_CN.UTF-8", Language::ChineseSimplified, "mainland China"},
        {"zh", Language::ChineseSimplified, "no script and no region"},
        {"zh-SG", Language::ChineseSimplified, "Singapore writes Simplified"},
        {"zh_TWX", Language::ChineseSimplified, "a region is a whole subtag, not a part of one"},
        {"zh_CN@hant", Language::ChineseSimplified, "a modifier is not a script subtag"},
        {"en_GB.UTF-8", Language::English, "English"},
        {"C", Language::English, "the C locale"},
        {"POSIX", Language::English, "and POSIX"},
        {"", Language::English, "nothing set"},
        {"de_DE", Language::Other, "any other language"},
        {"jav", Language::Other, "a language whose code starts like Japanese"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every wrong row. The reason
    // is printed too, since the empty code would show nothing by itself.
    for (const auto& c : cases) EXPECT_EQ(engine::ParseLanguage(c.code), c.language) << c.code << ": " << c.why;
}

}  // namespace
