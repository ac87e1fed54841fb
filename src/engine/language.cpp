#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform.h"

namespace engine {

Language ParseLanguage(std::string_view code) {
    std::string c(code.substr(0, code.find_first_of(".@")));
    std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return std::tolower(ch); });
    std::replace(c.begin(), c.end(), '-', '_');
    auto lang = c.substr(0, c.find('_'));
    if (lang == "ja") return Language::Japanese;
    if (lang == "ko") return Language::Korean;
    if (lang == "zh") {
        // Traditional script: by name, or by the regions that write it.
        for (const char* tag : {"_hant", "_tw", "_hk", "_mo"})
            if (c.find(tag) != std::string::npos) return Language::ChineseTraditional;
        return Language::ChineseSimplified;
    }
    if (lang == "en" || lang == "c" || lang == "posix" || lang.empty()) return Language::English;
    return Language::Other;
}

}  // namespace engine
