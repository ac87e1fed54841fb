// Replaces a label's text and font size once, when it starts, by the system language: Korean,
// Traditional Chinese or Japanese; every other language (Simplified Chinese too) keeps the
// text authored in the scene. A size of 0 keeps the authored size.
#pragma once

#include <string>

#include "engine/class_info.h"
#include "engine/component.h"

namespace game {

class TextLocalizer : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TextLocalizer>& c);

    std::string JapaneseText, koreanText, ChineseText;
    int JapaneseFontSize = 0, koreanFontSize = 0, ChineseFontSize = 0;

    void Start() override;
};

}  // namespace game
