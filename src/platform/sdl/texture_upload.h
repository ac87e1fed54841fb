// A decoded picture made into a renderer texture without a second whole copy of its pixels:
// SDL_CreateTextureFromSurface converts a picture whose format the renderer lacks (a WebP
// without alpha decodes to 3 bytes a pixel) into a full-size copy first, which for a whole view
// held 8 MB more at the moment memory peaks. Here the conversion goes a band of rows at a time.
#pragma once

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

#include <SDL_stdinc.h>

namespace sdl {

// The renderer's texture format for pictures of this format, chosen as
// SDL_CreateTextureFromSurface chooses it: the picture's own when the renderer has it, else the
// first with alpha when the picture has alpha, the first without when it has none.
Uint32 TextureFormatFor(SDL_Renderer* renderer, Uint32 pictureFormat);

// A static texture of `area` of the surface (the whole of it when null) in the format
// SDL_CreateTextureFromSurface would choose, so pictures draw as they did; null, with SDL's
// error set, when it cannot be made.
SDL_Texture* UploadPicture(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Rect* area = nullptr);

}  // namespace sdl
