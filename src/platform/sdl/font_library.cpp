/*
 * Turns a family name, a size and a character into a quad with its place on a glyph page, and
 * remembers the answer. GetGlyph picks a face through FontAt, then measures and renders the
 * character; Place reserves a rectangle and holds the pixels until CopyGlyphs hands them to a
 * renderer. Both paths share one font per face, which FontAt resizes on demand, so each must ask
 * for its size before using the font. Glyphs and pages are only added until the library is
 * destroyed, so coordinates given out stay valid.
 */
#include "platform/sdl/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {

// A free column to the right of each glyph and a free row below it keep neighbours on a page from
// touching.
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
    for (TTF_Font* font : fonts_)
        if (font) TTF_CloseFont(font);
    for (auto& page : pages_)
        for (auto& g : page.glyphs) SDL_FreeSurface(g.fresh);
}

bool FontLibrary::HasFamily(std::string_view family) const {
    // Unknown names must be refused here, because FamilyIndex maps everything but "cjk" to the
    // sans face.
    if (family != "sans" && family != "cjk") return false;
    return faces_[FamilyIndex(family)].Found();
}

int FontLibrary::PixelSize(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
}

TTF_Font* FontLibrary::FontAt(int face, int pixels) {
    if (!faces_[face].Found()) return nullptr;
    TTF_Font*& font = fonts_[face];
    if (!font) {
        font = TTF_OpenFontIndex(faces_[face].path.c_str(), pixels, faces_[face].index);
        if (!font) {
            log_.Write(engine::LogGroup::Engine, "could not open font " + faces_[face].path + ": " + TTF_GetError());
            faces_[face] = {};  // said once; the other face serves from now on
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        sizes_[face] = pixels;
    } else if (sizes_[face] != pixels) {
        if (TTF_SetFontSize(font, pixels) != 0) {
            // sizes_ keeps the old size, so the next call for this size tries again.
            log_.Write(engine::LogGroup::Engine, "could not size font " + faces_[face].path + " to " + std::to_string(pixels) +
                                                     " pixels: " + TTF_GetError());
            return nullptr;
        }
        sizes_[face] = pixels;
    }
    return font;
}

engine::FontMetrics FontLibrary::Metrics(std::string_view family, float size) {
    int f = FamilyIndex(family);
    int px = PixelSize(size);
    TTF_Font* font = FontAt(f, px);
    if (!font) font = FontAt(1 - f, px);
    if (!font) return {size * 0.8f, size * 1.2f};
    // The font is measured at whole pixels and scaled back: a size of 400 is measured at 320 and
    // multiplied by 1.25.
    float k = size / static_cast<float>(px);
    return {static_cast<float>(TTF_FontAscent(font)) * k, static_cast<float>(TTF_FontLineSkip(font)) * k};
}

// Fills a page in shelves, left to right and then downwards, each as tall as its tallest glyph. On
// success the page's glyph list owns the surface.
bool FontLibrary::Place(SDL_Surface* glyph, int face, int pixels, char32_t codepoint, int& page, int& x, int& y) {
    const int w = glyph->w + kPadding, h = glyph->h + kPadding;
    if (w > kPageSize || h > kPageSize) {
        SDL_FreeSurface(glyph);
        return false;
    }
    // The glyph may make the current shelf taller, so the taller of the two must still fit on the
    // page.
    if (pages_.empty() || pages_.back().y + std::max(h, pages_.back().shelf) > kPageSize) pages_.emplace_back();
    Page* p = &pages_.back();
    // With x at 490, a glyph 30 wide with its padding would end at 520, past 512, so it starts a
    // new shelf.
    if (p->x + w > kPageSize) {  // next shelf
        p->y += p->shelf;
        p->x = 0;
        p->shelf = 0;
        if (p->y + h > kPageSize) {
            p->y = kPageSize;  // full: the next call opens a page
            // This repeats only once: the new page is empty, and the glyph was checked against the
            // page size above.
            return Place(glyph, face, pixels, codepoint, page, x, y);
        }
    }
    if (glyph->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        if (!converted) return false;
        glyph = converted;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = p->x;
    y = p->y;
    p->x += w;
    p->shelf = std::max(p->shelf, h);
    p->glyphs.push_back({face, pixels, codepoint, SDL_Rect{x, y, glyph->w, glyph->h}, glyph});
    return true;
}

// The surface passed to `copy` is freed right after the call, so the callback must not keep it.
std::size_t FontLibrary::CopyGlyphs(int page, std::size_t from, const GlyphCopy& copy) {
    if (page < 0 || page >= PageCount()) return 0;
    auto& glyphs = pages_[static_cast<size_t>(page)].glyphs;
    for (std::size_t i = from; i < glyphs.size(); ++i) {
        Placed& g = glyphs[i];
        SDL_Surface* pixels = g.fresh;
        g.fresh = nullptr;
        if (!pixels) {
            TTF_Font* font = FontAt(g.face, g.pixels);
            SDL_Surface* drawn = font ? TTF_RenderGlyph32_Blended(font, g.codepoint, SDL_Color{255, 255, 255, 255}) : nullptr;
            pixels = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            SDL_FreeSurface(drawn);
        }
        // A redrawn glyph must match its reserved rectangle exactly, or it would spill over its
        // neighbours.
        if (pixels && pixels->w == g.at.w && pixels->h == g.at.h) copy(*pixels, g.at);
        SDL_FreeSurface(pixels);
    }
    return glyphs.size();
}

engine::Glyph FontLibrary::GetGlyph(std::string_view family, float size, char32_t codepoint) {
    const int f = FamilyIndex(family);
    const int px = PixelSize(size);
    // The codepoint takes the low 21 bits, the pixel size starts at bit 21 and the family at bit
    // 40. Sans 'A' at 32 pixels gives 67108864 + 65. The family is the one asked for, even when
    // the other face serves.
    const std::uint64_t key = (static_cast<std::uint64_t>(f) << 40) | (static_cast<std::uint64_t>(px) << 21) | (codepoint & 0x1FFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    engine::Glyph g;
    if (codepoint < 0x20) {  // line breaks and control characters keep an empty quad
        glyphs_.emplace(key, g);
        return g;
    }
    int face = f;
    TTF_Font* font = FontAt(f, px);
    if (!font || !TTF_GlyphIsProvided32(font, codepoint)) {
        // The other face only when this one cannot serve: opening the CJK collection costs
        // milliseconds that Latin text should not pay at start-up.
        TTF_Font* other = FontAt(1 - f, px);
        // When neither face has the character, the family's own font stays in use if it opened.
        if (other && (!font || TTF_GlyphIsProvided32(other, codepoint))) {
            font = other;
            face = 1 - f;
        }
    }
    if (!font) {
        glyphs_.emplace(key, g);
        return g;
    }
    const float k = size / static_cast<float>(px);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    // Set before drawing, so a character that gets no quad still moves the pen.
    g.advance = static_cast<float>(advance) * k;
    if (codepoint != ' ' && maxx > minx) {
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
        int page = 0, x = 0, y = 0;
        // Read before Place, which may free or replace the surface.
        const int w = surface ? surface->w : 0, h = surface ? surface->h : 0;
        if (surface && Place(surface, face, px, codepoint, page, x, y)) {
            // The rendered cell starts at the pen (or at the glyph's left edge when it reaches
            // back past the pen) and its top is the font's ascent above the baseline.
            const float left = static_cast<float>(std::min(minx, 0));
            const float top = -static_cast<float>(TTF_FontAscent(font));
            // With k = 1, minx -2, a width of 12, an ascent of 29 and a height of 38, the quad
            // runs from (-2, -29) to (10, 9).
            g.x0 = left * k;
            g.y0 = top * k;
            g.x1 = (left + static_cast<float>(w)) * k;
            g.y1 = (top + static_cast<float>(h)) * k;
            const float inv = 1.0f / kPageSize;
            // A glyph 32 wide at x = 128 gets u from 0.25 to 0.3125; the padding stays outside.
            g.u0 = static_cast<float>(x) * inv;
            g.v0 = static_cast<float>(y) * inv;
            g.u1 = static_cast<float>(x + w) * inv;
            g.v1 = static_cast<float>(y + h) * inv;
            g.page = page;
        }
    }
    glyphs_.emplace(key, g);
    return g;
}

}  // namespace sdl
