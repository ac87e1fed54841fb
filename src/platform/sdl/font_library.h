// Text faces for the engine's labels: "sans" (DejaVu Sans) and "cjk" (a Noto CJK face), found
// through fontconfig (platform/linux/font_lookup.h) and drawn by SDL_ttf into atlas pages. A character missing from a family's
// own face comes from the other one. The pages themselves live only in the renderer's textures:
// the library hands it each new glyph once, to copy into its page, and keeps no copy of them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform.h"
#include "platform/linux/font_lookup.h"

#include <SDL_rect.h>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace sdl {

using linux_os::FontFile;

class FontLibrary : public engine::GlyphSource {
public:
    // Small pages: a new one costs little to clear and upload, and text rarely fills one.
    static constexpr int kPageSize = 512;

    // Looks both families up, or takes the faces linux_os::FindGameFaces() found; what is
    // missing is logged once and drawn as nothing.
    explicit FontLibrary(engine::LogSink& log) : FontLibrary(log, linux_os::FindGameFaces()) {}
    FontLibrary(engine::LogSink& log, const std::array<FontFile, 2>& faces);
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFamily(std::string_view family) const override;
    engine::FontMetrics Metrics(std::string_view family, float size) override;
    engine::Glyph GetGlyph(std::string_view family, float size, char32_t codepoint) override;

    const FontFile& Face(int family) const { return faces_[family]; }
    // Faces opened so far; a face opens when a character first needs it, and serves every size.
    int FontsOpened() const { return (fonts_[0] ? 1 : 0) + (fonts_[1] ? 1 : 0); }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The glyphs of a page from the `from`-th on, white on transparent pixels (ARGB8888), each with
    // its place on the page (a page starts transparent); returns how many the page holds, the
    // `from` of the next call. The library keeps no page: a glyph's pixels are kept until they
    // are first copied, and drawn again for a renderer that asks for them later.
    using GlyphCopy = std::function<void(const SDL_Surface& glyph, const SDL_Rect& at)>;
    std::size_t CopyGlyphs(int page, std::size_t from, const GlyphCopy& copy);

private:
    struct Placed {
        int face, pixels;
        char32_t codepoint;
        SDL_Rect at;
        SDL_Surface* fresh;  // its pixels, until first copied
    };
    struct Page {
        std::vector<Placed> glyphs;
        int x = 0, y = 0, shelf = 0;
    };
    static int FamilyIndex(std::string_view family) { return family == "cjk" ? 1 : 0; }
    static int PixelSize(float size);
    // The face set to that size; what it returns serves until the next call for the same face.
    TTF_Font* FontAt(int face, int pixels);
    // Takes the glyph (freeing it when it cannot be placed).
    bool Place(SDL_Surface* glyph, int face, int pixels, char32_t codepoint, int& page, int& x, int& y);

    engine::LogSink& log_;
    FontFile faces_[2];
    // One font per face, sized as each call needs: a font per size held its own copy of the
    // face's tables (FreeType's and HarfBuzz's, about 190 KB), and the game uses some twenty sizes.
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    int sizes_[2] = {0, 0};
    std::unordered_map<std::uint64_t, engine::Glyph> glyphs_;
    std::vector<Page> pages_;
};

}  // namespace sdl
