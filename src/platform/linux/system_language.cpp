/*
 * Picks one locale code from an ordered list of variables and hands it to the engine's parser; a
 * variable that is unset or empty passes the choice to the next.
 */
#include "platform/linux/system_language.h"

#include <cstdlib>

namespace linux_os {

std::string LocaleFromEnvironment(const EnvironmentLookup& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        if (!value || !*value) continue;
        std::string code(value);
        if (std::string_view(name) == "LANGUAGE") {
            // "ko:en_US:en": the first non-empty entry is the preferred one.
            size_t start = 0;
            while (start < code.size() && code[start] == ':') ++start;
            // For ":ko:en" start is 1 and the next colon is at 3, giving "ko"; without a colon the
            // rest is taken.
            code = code.substr(start, code.find(':', start) - start);
            if (code.empty()) continue;
        }
        return code;
    }
    return "";
}

engine::Language LanguageFromEnvironment(const EnvironmentLookup& lookup) {
    return engine::ParseLanguage(LocaleFromEnvironment(lookup));
}

engine::Language SystemLanguageFromEnvironment() {
    return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace linux_os
