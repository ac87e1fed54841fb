/*
 * Turns a locale code into one of the engine's languages: the code is split into lower-case
 * subtags, the first picks the language, and for Chinese the later ones pick the script.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace engine {

namespace {

// "zh-Hant-TW", "zh_TW.UTF-8", "zh_CN@pinyin": lower case, split at '-' and '_', without the
// encoding and modifier.
std::vector<std::string> Subtags(std::string_view code) {
    std::string c(code.substr(0, code.find_first_of(".@")));
    std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return std::tolower(ch); });
    std::vector<std::string> tags;
    size_t start = 0;
    while (true) {
        size_t end = c.find_first_of("-_", start);
        // At the last subtag end is npos, and npos - start still covers the rest of the string. An
        // empty code yields one empty tag, which keeps tags.front() valid in ParseLanguage.
        tags.push_back(c.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return tags;
}

// An explicit script decides; without one, the regions that write Traditional Chinese do.
Language Chinese(const std::vector<std::string>& tags) {
    // Index 0 is the language itself. In "zh-Hans-HK" the script wins over the region, giving
    // Simplified.
    for (size_t i = 1; i < tags.size(); ++i) {
        if (tags[i] == "hant") return Language::ChineseTraditional;
        if (tags[i] == "hans") return Language::ChineseSimplified;
    }
    for (size_t i = 1; i < tags.size(); ++i)
        if (tags[i] == "tw" || tags[i] == "hk" || tags[i] == "mo") return Language::ChineseTraditional;
    return Language::ChineseSimplified;
}

}  // namespace

Language ParseLanguage(std::string_view code) {
    auto tags = Subtags(code);
    const std::string& lang = tags.front();
    if (lang == "ja") return Language::Japanese;
    if (lang == "ko") return Language::Korean;
    if (lang == "zh") return Chinese(tags);
    if (lang == "en" || lang == "c" || lang == "posix" || lang.empty()) return Language::English;
    return Language::Other;
}

}  // namespace engine
