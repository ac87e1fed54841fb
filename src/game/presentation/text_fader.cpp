/*
 * Reveals a label one character at a time by trimming and recolouring its quads, leaving the
 * string itself alone. Each Update decodes the label, has CharLimiter keep everything up to the
 * current letter and gives CharFader that letter's opacity; their ModifyMesh methods then edit the
 * vertices. The limiter keeps a prefix and the fader counts from the start, so the result is the
 * same whichever effect runs first. A finished fade disables TextFader, and its OnDisable switches
 * both effects off.
 */
#include "game/presentation/text_fader.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/utf8.h"
#include "game/presentation/access_settings.h"

namespace game {

// ------------------------------------------------------------------------------- CharLimiter

void CharLimiter::Describe(engine::ClassInfo<CharLimiter>& c) { c.field("m_NumberOfLetters", &CharLimiter::m_NumberOfLetters); }

void CharLimiter::SetNumberOfLetters(int letters) {
    // Update passes the same count on every frame of a letter's fade, so an unchanged count must
    // not mark the label dirty again.
    if (letters == m_NumberOfLetters) return;
    m_NumberOfLetters = letters;
    MarkLabelDirty();
}

void CharLimiter::ModifyMesh(std::vector<engine::TextVertex>& vertices) {
    if (!IsActiveAndEnabled() || m_NumberOfLetters == -1) return;
    tmpVertices.assign(vertices.begin(), vertices.end());
    vertices.clear();
    // Four vertices make a character: a limit of 3 keeps 12. A negative limit other than -1 keeps
    // nothing, and widening before the multiplication keeps the product out of int range limits.
    const size_t keep = m_NumberOfLetters < 0 ? 0 : static_cast<size_t>(m_NumberOfLetters) * 4;
    // Stops at the limit or at the last whole quad, so a limit beyond the text's length shows all
    // of it.
    for (size_t i = 0; i + 4 <= tmpVertices.size() && i < keep; i += 4) {
        for (size_t k = 0; k < 4; ++k) tmpVerticesQuad[k] = tmpVertices[i + k];
        vertices.insert(vertices.end(), tmpVerticesQuad.begin(), tmpVerticesQuad.end());
    }
}

// ------------------------------------------------------------------------------- CharFader

void CharFader::Describe(engine::ClassInfo<CharFader>& c) { c.field("charIndex", &CharFader::charIndex); }

void CharFader::SetCharAlpha(int index, std::uint8_t value) {
    charIndex = index;
    alpha = value;
    MarkLabelDirty();
}

void CharFader::ModifyMesh(std::vector<engine::TextVertex>& vertices) {
    if (!IsActiveAndEnabled() || charIndex == -1 || vertices.empty()) return;
    tmpVertices.assign(vertices.begin(), vertices.end());
    vertices.clear();
    for (size_t i = 0, quad = 0; i + 4 <= tmpVertices.size(); i += 4, ++quad) {
        for (size_t k = 0; k < 4; ++k) {
            tmpVerticesQuad[k] = tmpVertices[i + k];
            // Replaced, not multiplied: the label colour's own opacity does not count.
            if (static_cast<int>(quad) == charIndex) tmpVerticesQuad[k].color.a = alpha;
        }
        vertices.insert(vertices.end(), tmpVerticesQuad.begin(), tmpVerticesQuad.end());
    }
}

// ------------------------------------------------------------------------------- TextFader

namespace {

// Characters whose quad draws no pixels.
bool Inkless(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r' || c == U'\t' || c == U'\u3000'; }

}  // namespace

void TextFader::Describe(engine::ClassInfo<TextFader>& c) {
    c.field("IgnoreWhiteSpaces", &TextFader::IgnoreWhiteSpaces);
    c.field("StartOnEnable", &TextFader::StartOnEnable);
    c.field("CharFadeDuration", &TextFader::CharFadeDuration);
    c.handler("PerformAnimation", &TextFader::PerformAnimation);
}

void TextFader::OnEnable() {
    charLimiter = gameObject().GetComponent<CharLimiter>();
    // An effect already on the object is reused, so enabling the fader again does not stack a
    // second one.
    if (!charLimiter) charLimiter = gameObject().AddComponent<CharLimiter>();
    charFader = gameObject().GetComponent<CharFader>();
    if (!charFader) charFader = gameObject().AddComponent<CharFader>();
    charLimiter->SetEnabled(true);
    charFader->SetEnabled(true);
    text = gameObject().GetComponent<engine::Text>();
    // Without StartOnEnable the letter index and elapsed time carry over from before the object
    // was disabled.
    if (StartOnEnable) PerformAnimation();
}

void TextFader::OnDisable() {
    // Without the effects the label shows its whole text at full opacity.
    if (charLimiter) charLimiter->SetEnabled(false);
    if (charFader) charFader->SetEnabled(false);
}

void TextFader::PerformAnimation() {
    currentLetterIndex = 0;
    currentCharFadeTime = 0;
}

void TextFader::Update() {
    if (!text || !charLimiter || !charFader) return;
    if (AccessSettings::Calm()) {
        // Calm motion: the whole text at once, ending as a finished fade ends.
        SetEnabled(false);
        return;
    }
    engine::DecodeUtf8(text->GetText(), letters_);
    const int length = static_cast<int>(letters_.size());
    if (IgnoreWhiteSpaces) {
        // Only the plain space is skipped; a line break or an ideographic space still takes a full
        // fade. Skipped spaces stay in the index because they have quads too: in "Hi you" the
        // index goes from 2 to 3 and the limiter then keeps 4 characters.
        while (currentLetterIndex < length && letters_[static_cast<size_t>(currentLetterIndex)] == U' ')
            ++currentLetterIndex;
        // Only spaces left (or nothing at all): the fader waits, enabled.
        if (currentLetterIndex >= length) return;
    }
    charLimiter->SetNumberOfLetters(currentLetterIndex + 1);
    currentCharFadeTime += engine().Time().deltaTime;
    const float progress = currentCharFadeTime / CharFadeDuration;
    if (progress < 1) {
        // Truncation makes the opacity move in whole steps. With a duration of 0.1 s and 0.03 s
        // elapsed, progress is 0.3 and alpha 76; the next shade, 77, is due at 0.1 * 77 / 255,
        // about 0.0302 s.
        const auto alpha = static_cast<std::uint8_t>(progress * 255);
        charFader->SetCharAlpha(currentLetterIndex, alpha);
        // A letter without ink shows nothing until the next one starts; one with ink, its next shade.
        const float nextAt = Inkless(letters_[static_cast<size_t>(currentLetterIndex)])
                                 ? CharFadeDuration
                                 : CharFadeDuration * static_cast<float>(alpha + 1) / 255.0f;
        // The wake time is absolute, so the remaining wait is added to the current time; the clamp
        // keeps rounding from putting it in the past.
        engine().WakeAt(engine().Time().time + std::max(0.0f, nextAt - currentCharFadeTime));
        return;
    }
    engine().WakeNextFrame();  // the next letter starts
    // The letter must be set to full opacity before the index moves on, since progress rarely
    // lands on exactly 1.
    charFader->SetCharAlpha(currentLetterIndex, 255);
    ++currentLetterIndex;
    currentCharFadeTime = 0;  // what ran past the duration is not carried to the next letter
    if (currentLetterIndex >= length) SetEnabled(false);
}

}  // namespace game
