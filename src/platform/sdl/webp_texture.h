// A WebP picture decoded straight into its texture where the renderer keeps textures in
// the game's own memory (SDL's software renderer): the picture library would decode it into a
// picture of its own first, 6 MB for a whole view, held beside the texture while it uploads.
#pragma once

#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

enum class DirectLoad {
    NotThisWay,  // not a WebP the decoder can write as the texture keeps it, or a renderer that would keep a second copy: load as usual
    Made,
    Failed,      // `error` says why
};

// `head`: the file's opening bytes, as CheckPictureFile read them (the file has passed it).
DirectLoad LoadWebpTexture(SDL_Renderer* renderer, const std::string& path, std::string_view head,
                                 SDL_Texture*& texture, std::string& error);

}  // namespace sdl
