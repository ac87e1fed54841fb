/*
 * Turns characters into textured quads: GetGlyph chooses a face, renders the character with
 * SDL_ttf, packs it into an atlas page through Place and remembers the result. Fonts are opened by
 * FontAt on first use and kept per face and pixel size; glyphs are kept per family, pixel size and
 * character, so a repeated request touches neither SDL_ttf nor the pages. Place only adds to pages
 * and never moves a glyph, which keeps the remembered texture coordinates valid.
 */
#include "platform/sdl/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {

// Empty pixel to the right of and below each glyph, so filtered sampling does not pick up its
// neighbour.
constexpr int kPadding = 1;
constexpr int kMaxPixelSize = 320;

}  // namespace

FontLibrary::FontLibrary(engine::LogSink& log, const std::array<FontFile, 2>& faces) : log_(log) {
    faces_[0] = faces[0];
    faces_[1] = faces[1];
    if (!faces_[0].Found()) log_.Write(engine::LogGroup::Engine, "no DejaVu Sans font found through fontconfig: Latin text will not show");
    if (!faces_[1].Found()) log_.Write(engine::LogGroup::Engine, "no CJK font (Noto Sans CJK) found through fontconfig: CJK text will not show");
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    for (auto& page : pages_) SDL_FreeSurface(page.surface);
}

bool FontLibrary::HasFamily(std::string_view family) const {
    if (family != "sans" && family != "cjk") return false;
    return faces_[FamilyIndex(family)].Found();
}

// Whole pixels from 1 to 320: 0.3 rounds to 0 and becomes 1, which keeps the divisions by it
// valid; 480 becomes 320.
int FontLibrary::PixelSize(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
}

TTF_Font* FontLibrary::FontAt(int face, int pixels) {
    if (!faces_[face].Found()) return nullptr;
    // Pixel sizes stay below 4096, so the two faces' keys cannot meet: face 1 at 20 pixels is
    // 4116.
    int key = face * 4096 + pixels;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(faces_[face].path.c_str(), pixels, faces_[face].index);
    if (!font) {
        log_.Write(engine::LogGroup::Engine, "could not open font " + faces_[face].path + ": " + TTF_GetError());
        faces_[face] = {};  // said once; the other face serves from now on
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

engine::FontMetrics FontLibrary::Metrics(std::string_view family, float size) {
    int f = FamilyIndex(family);
    int px = PixelSize(size);
    TTF_Font* font = FontAt(f, px);
    if (!font) font = FontAt(1 - f, px);
    if (!font) return {size * 0.8f, size * 1.2f};
    // Scales the whole-pixel font back to the requested size: 480 is measured at 320 and
    // multiplied by 1.5.
    float k = size / static_cast<float>(px);
    return {static_cast<float>(TTF_FontAscent(font)) * k, static_cast<float>(TTF_FontLineSkip(font)) * k};
}

bool FontLibrary::Place(SDL_Surface* glyph, int& page, int& x, int& y) {
    const int w = glyph->w + kPadding, h = glyph->h + kPadding;
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty() || pages_.back().y + std::max(h, pages_.back().shelf) > kPageSize) {
        Page p;
        p.surface = SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!p.surface) return false;
        SDL_FillRect(p.surface, nullptr, 0);
        pages_.push_back(p);
    }
    Page* p = &pages_.back();
    if (p->x + w > kPageSize) {  // next shelf
        p->y += p->shelf;
        p->x = 0;
        p->shelf = 0;
        // With y 460, shelf 30 and h 40, the next shelf starts at 490 and would end at 530, past
        // 512. The retry then opens a page, where a glyph that passed the size check fits, so it
        // recurses at most once.
        if (p->y + h > kPageSize) {
            p->y = kPageSize;  // full: the next call opens a page
            return Place(glyph, page, x, y);
        }
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = p->x;
    y = p->y;
    p->x += w;
    p->shelf = std::max(p->shelf, h);
    SDL_Rect dst{x, y, glyph->w, glyph->h};
    // Copies colour and alpha unchanged; blending onto the transparent page would darken the soft
    // edges.
    SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(glyph, nullptr, p->surface, &dst);
    ++p->version;
    return true;
}

engine::Glyph FontLibrary::GetGlyph(std::string_view family, float size, char32_t codepoint) {
    const int f = FamilyIndex(family);
    const int px = PixelSize(size);
    // Character in bits 0 to 20, pixel size from bit 21, family from bit 40, so no two fields
    // overlap.
    const std::uint64_t key = (static_cast<std::uint64_t>(f) << 40) | (static_cast<std::uint64_t>(px) << 21) | (codepoint & 0x1FFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    engine::Glyph g;
    if (codepoint < 0x20) {  // line breaks and control characters keep an empty quad
        glyphs_.emplace(key, g);
        return g;
    }
    TTF_Font* font = FontAt(f, px);
    if (!font || !TTF_GlyphIsProvided32(font, codepoint)) {
        // The other face only when this one cannot serve: opening the CJK collection costs
        // milliseconds that Latin text should not pay at start-up.
        TTF_Font* other = FontAt(1 - f, px);
        // When neither face has the character, the family's own face stays and draws its
        // missing-glyph shape; the other replaces it only if it has the character or the own face
        // did not open.
        if (other && (!font || TTF_GlyphIsProvided32(other, codepoint))) font = other;
    }
    if (!font) {
        glyphs_.emplace(key, g);
        return g;
    }
    const float k = size / static_cast<float>(px);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    g.advance = static_cast<float>(advance) * k;
    // A glyph without ink keeps its advance but takes no page space.
    if (codepoint != ' ' && maxx > minx) {
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
        int page = 0, x = 0, y = 0;
        if (surface && Place(surface, page, x, y)) {
            // The rendered cell starts at the pen (or at the glyph's left edge when it reaches
            // back past the pen) and its top is the font's ascent above the baseline.
            const float left = static_cast<float>(std::min(minx, 0));
            const float top = -static_cast<float>(TTF_FontAscent(font));
            g.x0 = left * k;
            g.y0 = top * k;
            g.x1 = (left + static_cast<float>(surface->w)) * k;
            g.y1 = (top + static_cast<float>(surface->h)) * k;
            const float inv = 1.0f / kPageSize;
            g.u0 = static_cast<float>(x) * inv;
            g.v0 = static_cast<float>(y) * inv;
            g.u1 = static_cast<float>(x + surface->w) * inv;
            g.v1 = static_cast<float>(y + surface->h) * inv;
            g.page = page;
        }
        SDL_FreeSurface(surface);
    }
    glyphs_.emplace(key, g);
    return g;
}

}  // namespace sdl
