// Text through the browser's own fonts: the page measures and writes each character with
// Canvas2D into atlas pages, at the size the letter has on screen in device pixels, so every
// script the browser can show (Japanese, Korean, Chinese) needs no font of ours.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/platform.h"

namespace web {

class CanvasGlyphs : public engine::GlyphSource {
public:
    // `pixelScale`: device pixels per canvas unit, so letters are written sharp at that size.
    explicit CanvasGlyphs(float pixelScale) : pixelScale_(pixelScale) {}

    bool HasFamily(std::string_view family) const override { return family == "sans" || family == "cjk"; }
    engine::FontMetrics Metrics(std::string_view family, float size) override;
    engine::Glyph GetGlyph(std::string_view family, float size, char32_t codepoint) override;

private:
    float pixelScale_;
    std::unordered_map<std::uint64_t, engine::Glyph> glyphs_;
};

}  // namespace web
