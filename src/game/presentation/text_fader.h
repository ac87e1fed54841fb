// Letter-by-letter text. TextFader drives two geometry effects on the same label: CharLimiter
// keeps the first N characters' quads, CharFader sets the opacity of one character's quad. Both
// rely on the label's one quad per character, in string order, spaces and line breaks included.
// Their scratch buffers are shared by all instances of a class and grow to the largest label
// seen, so a rebuild allocates nothing once they have grown.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

// ------------------------------------------------------------------------------- CharLimiter

class CharLimiter : public engine::TextGeometryEffect {
public:
    static void Describe(engine::ClassInfo<CharLimiter>& c);

    int m_NumberOfLetters = -1;  // -1: no limit

    void SetNumberOfLetters(int letters);
    void ModifyMesh(std::vector<engine::TextVertex>& vertices) override;

private:
    static inline std::vector<engine::TextVertex> tmpVertices;
    static inline std::array<engine::TextVertex, 4> tmpVerticesQuad;
};

// ------------------------------------------------------------------------------- CharFader

class CharFader : public engine::TextGeometryEffect {
public:
    static void Describe(engine::ClassInfo<CharFader>& c);

    int charIndex = -1;  // -1: no character
    std::uint8_t alpha = 0;

    void SetCharAlpha(int index, std::uint8_t value);
    void ModifyMesh(std::vector<engine::TextVertex>& vertices) override;

private:
    static inline std::vector<engine::TextVertex> tmpVertices;
    static inline std::array<engine::TextVertex, 4> tmpVerticesQuad;
};

// ------------------------------------------------------------------------------- TextFader

class TextFader : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TextFader>& c);

    bool IgnoreWhiteSpaces = true;
    bool StartOnEnable = true;
    float CharFadeDuration = 0.1f;

    CharLimiter* charLimiter = nullptr;
    CharFader* charFader = nullptr;
    engine::Text* text = nullptr;
    int currentLetterIndex = 0;
    float currentCharFadeTime = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PerformAnimation();

private:
    std::vector<char32_t> letters_;  // the label's characters, decoded again each frame
};

}  // namespace game
