// A text the content gives in each of the game's four languages: the one for `language`, English
// where that one is missing (and for every language the game does not speak).
#pragma once

#include <string>

#include "engine/platform.h"

namespace game {

inline const std::string& InLanguage(engine::Language language, const std::string& english, const std::string& japanese,
                                     const std::string& korean, const std::string& chinese) {
    const std::string* text = &english;
    switch (language) {
        case engine::Language::Japanese: text = &japanese; break;
        case engine::Language::Korean: text = &korean; break;
        case engine::Language::ChineseTraditional: text = &chinese; break;
        default: break;
    }
    return text->empty() ? english : *text;
}

}  // namespace game
