/*
 * Measures and draws letters through the page and remembers each glyph, so the page is asked once
 * per family, size and character. Font metrics are not remembered and go to the page at each call.
 */
#include "platform/web/canvas_glyphs.h"

#include <cmath>
#include <string>

#include "platform/web/web_calls.h"

namespace web {

namespace {

const char* FamilyName(std::string_view family) { return family == "cjk" ? "cjk" : "sans"; }

}  // namespace

engine::FontMetrics CanvasGlyphs::Metrics(std::string_view family, float size) {
    float out[2] = {};
    re_font_metrics(FamilyName(family), size, out);
    return {out[0], out[1]};
}

engine::Glyph CanvasGlyphs::GetGlyph(std::string_view family, float size, char32_t codepoint) {
    // Sizes in tenths of a unit: labels use a handful of sizes, each written once per letter.
    const auto tenths = static_cast<std::uint64_t>(std::lround(size * 10));
    // Bits 0-20 hold the character, 21-52 the size, 53 the family: sans "A" at 24 gives 240 << 21
    // | 0x41. Sizes 24.01 and 24.04 share one entry.
    const std::uint64_t key = (static_cast<std::uint64_t>(family == "cjk") << 53) | (tenths << 21) | (codepoint & 0x1FFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    engine::Glyph g;
    // Control characters such as a newline keep the default glyph and never reach the page.
    if (codepoint >= 0x20) {
        float out[10] = {};
        re_glyph(FamilyName(family), size, pixelScale_, static_cast<int>(codepoint), out);
        g = {out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8], static_cast<int>(out[9])};
    }
    glyphs_.emplace(key, g);
    return g;
}

}  // namespace web
