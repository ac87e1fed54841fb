/*
 * Turns a surface, or one area of it, into a texture by one of several routes. Surfaces with a
 * palette, a colour key or a need for locking go through SDL's own conversion. Of the others,
 * those already in the format TextureFormatFor picks are uploaded straight from their pixels, and
 * the rest are converted through one reused band buffer. A failed upload destroys the texture, so
 * the caller gets a filled one or null.
 */
#include "platform/sdl/texture_upload.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace sdl {

namespace {

// About 256 KB for a row as wide as a view.
constexpr int kBandRows = 64;

}  // namespace

Uint32 TextureFormatFor(SDL_Renderer* renderer, Uint32 own) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0) return SDL_PIXELFORMAT_UNKNOWN;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == own) return own;
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(own);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const Uint32 f = info.texture_formats[i];
        // FOURCC formats are mostly YUV layouts, not plain RGB pixels, so they are passed over
        // here.
        if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f) == alpha) return f;
    }
    return info.texture_formats[0];
}

SDL_Texture* UploadPicture(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Rect* area) {
    // Palettes and colour keys need SDL's own conversion; decoded pictures have neither.
    if (surface->format->palette || SDL_HasColorKey(surface) || SDL_MUSTLOCK(surface)) {
        if (!area) return SDL_CreateTextureFromSurface(renderer, surface);
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, area->w, area->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!part) return nullptr;
        // With blending on, translucent pixels would be mixed with the empty part; this copies
        // colour and alpha as they are.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface, area, part, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, part);
        SDL_FreeSurface(part);
        return t;
    }
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    const SDL_Rect r = area ? *area : whole;
    const Uint32 format = TextureFormatFor(renderer, surface->format->format);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
    if (!texture) return nullptr;
    if (surface->format->Amask) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const int bpp = surface->format->BytesPerPixel;
    // Byte address of the area's first pixel: with a pitch of 1200, 3 bytes a pixel and r at (10,
    // 2), it lies 2 * 1200 + 10 * 3 = 2430 bytes in.
    const auto* first = static_cast<const Uint8*>(surface->pixels) + r.y * surface->pitch + r.x * bpp;
    if (format == surface->format->format) {
        // Stepping by the surface's full pitch skips the pixels beside the area, so a part needs
        // no copy either.
        if (SDL_UpdateTexture(texture, nullptr, first, surface->pitch) == 0) return texture;
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    const int outPitch = r.w * SDL_BYTESPERPIXEL(format);
    std::vector<Uint8> band(static_cast<std::size_t>(outPitch) * static_cast<std::size_t>(std::min(kBandRows, r.h)));
    for (int y = 0; y < r.h; y += kBandRows) {
        // The last band may be short: 150 rows go up as 64, 64 and 22.
        const int rows = std::min(kBandRows, r.h - y);
        const SDL_Rect dst{0, y, r.w, rows};
        if (SDL_ConvertPixels(r.w, rows, surface->format->format, first + y * surface->pitch, surface->pitch, format,
                              band.data(), outPitch) != 0 ||
            SDL_UpdateTexture(texture, &dst, band.data(), outPitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    }
    return texture;
}

}  // namespace sdl
