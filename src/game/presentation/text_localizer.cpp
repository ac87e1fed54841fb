/*
 * Picks one of three authored translations for the label on the same game object and writes it
 * once at Start. Describe exposes the six scene fields that Start chooses from.
 */
#include "game/presentation/text_localizer.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/ui.h"

namespace game {

void TextLocalizer::Describe(engine::ClassInfo<TextLocalizer>& c) {
    c.field("JapaneseText", &TextLocalizer::JapaneseText);
    c.field("koreanText", &TextLocalizer::koreanText);
    c.field("ChineseText", &TextLocalizer::ChineseText);
    c.field("JapaneseFontSize", &TextLocalizer::JapaneseFontSize);
    c.field("koreanFontSize", &TextLocalizer::koreanFontSize);
    c.field("ChineseFontSize", &TextLocalizer::ChineseFontSize);
}

void TextLocalizer::Start() {
    auto* label = gameObject().GetComponent<engine::Text>();
    // A component placed on an object without a Text does nothing.
    if (!label) return;
    const std::string* text = nullptr;
    int size = 0;
    switch (engine().Device().SystemLanguage()) {
        case engine::Language::Korean: text = &koreanText, size = koreanFontSize; break;
        case engine::Language::ChineseTraditional: text = &ChineseText, size = ChineseFontSize; break;
        case engine::Language::Japanese: text = &JapaneseText, size = JapaneseFontSize; break;
        // Leaving here also guarantees that text points at one of the three strings when it is
        // dereferenced below.
        default: return;
    }
    label->SetText(*text);
    if (size != 0) label->SetFontSize(static_cast<float>(size));
}

}  // namespace game
