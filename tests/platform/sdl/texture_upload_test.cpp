// A picture uploaded a band at a time is the texture SDL would make of it in one go: the same
// format (so it is copied or blended as before) and the same pixels, a part of it as well.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/sdl/desktop.h"
#include "platform/sdl/texture_upload.h"

namespace {

// Pixels that differ from row to row and column to column, taller than one band.
SDL_Surface* Pattern(Uint32 format, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Rect px{x, y, 1, 1};
            // Red and green wrap past 255, and alpha runs from 56 to 255, so no pixel is fully
            // transparent. A format without alpha drops that last value. The caller frees the
            // surface.
            SDL_FillRect(s, &px, SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 3),
                                             static_cast<Uint8>(x ^ y), static_cast<Uint8>(255 - (x + y) % 200)));
        }
    return s;
}

// Draws the texture into a target of its own size and reads that back, because SDL has no call
// that reads a plain texture's pixels directly.
std::vector<Uint32> ReadBack(SDL_Renderer* renderer, SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    // A new target's contents are undefined until it is cleared.
    SDL_RenderClear(renderer);
    // Copies alpha as it is, so a difference in alpha shows up in the comparison too. The texture
    // keeps this blend mode afterwards.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    // The pixels must be read before this line, as reading takes from the current target; after
    // it, drawing goes to the window again.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return pixels;
}

TEST(UploadPicture, MakesTheTextureSdlWouldMakeInOneGo) {
    std::string error;
    auto desktop = sdl::Desktop::Open({}, error);
    ASSERT_TRUE(desktop) << error;
    SDL_Renderer* renderer = desktop->GetWindow().Renderer();
    struct Case {
        const char* what;
        Uint32 format;
        SDL_Rect area;  // empty: the whole picture
    } cases[] = {
        {"without alpha (converted in bands)", SDL_PIXELFORMAT_RGB24, {}},
        {"with alpha", SDL_PIXELFORMAT_RGBA32, {}},
        {"a part with alpha", SDL_PIXELFORMAT_RGBA32, {5, 70, 33, 90}},
        {"a part without alpha", SDL_PIXELFORMAT_RGB24, {3, 1, 40, 150}},
    };
    for (const Case& c : cases) {
        SDL_Surface* picture = Pattern(c.format, 48, 200);
        // A zero width stands for the whole picture, which is passed to UploadPicture as a null
        // area.
        const bool part = c.area.w > 0;
        SDL_Surface* expected = picture;
        if (part) {
            expected = SDL_CreateRGBSurfaceWithFormat(0, c.area.w, c.area.h, SDL_BITSPERPIXEL(c.format), c.format);
            // Surfaces with alpha blend by default, which would mix the part with the empty
            // surface below it; the expected pixels must be exact copies.
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
            SDL_Rect from = c.area;
            SDL_BlitSurface(picture, &from, expected, nullptr);
        }
        // SDL's own choice of format and pixels is the reference, so the test holds on renderers
        // that prefer different formats.
        SDL_Texture* sdlMade = SDL_CreateTextureFromSurface(renderer, expected);
        SDL_Texture* ours = sdl::UploadPicture(renderer, picture, part ? &c.area : nullptr);
        ASSERT_NE(ours, nullptr) << c.what << ": " << SDL_GetError();
        Uint32 sdlFormat = 0, ourFormat = 0;
        int w = 0, h = 0;
        SDL_QueryTexture(sdlMade, &sdlFormat, nullptr, nullptr, nullptr);
        SDL_QueryTexture(ours, &ourFormat, nullptr, &w, &h);
        // Comparing names as strings compares the text, not the pointers, and makes a failure
        // readable.
        EXPECT_EQ(SDL_GetPixelFormatName(ourFormat), std::string(SDL_GetPixelFormatName(sdlFormat))) << c.what;
        EXPECT_EQ(w, expected->w) << c.what;
        EXPECT_EQ(h, expected->h) << c.what;
        EXPECT_EQ(ReadBack(renderer, ours), ReadBack(renderer, sdlMade)) << c.what;
        SDL_DestroyTexture(ours);
        SDL_DestroyTexture(sdlMade);
        // For a whole picture, expected is the picture itself, and freeing it here as well would
        // free it twice.
        if (part) SDL_FreeSurface(expected);
        SDL_FreeSurface(picture);
    }
}

}  // namespace
