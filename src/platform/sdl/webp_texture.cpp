/*
 * Decodes a WebP file into the locked memory of a streaming texture. LoadWebpTexture first makes
 * the checks that need just the opening bytes and the renderer; one that does not fit returns
 * NotThisWay before the file is opened, with texture null and error untouched. From ReadWhole on,
 * a problem means Failed with error set. The picture's size and the texture format come from the
 * opening bytes, the pixels from the whole file read afterwards.
 */
#include "platform/sdl/webp_texture.h"

#include <SDL.h>
#include <webp/decode.h>

#include <vector>

#include "platform/sdl/picture_limits.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/texture_upload.h"

namespace sdl {

namespace {

bool ReadWhole(const std::string& path, std::vector<Uint8>& bytes, std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = SDL_GetError();
        return false;
    }
    const Sint64 size = SDL_RWsize(file);
    // The limit is checked before the buffer is sized, so an oversized file costs no memory.
    if (size < 0 || static_cast<Uint64>(size) > kPictureFileLimit) {
        SDL_RWclose(file);
        error = size < 0 ? "its size cannot be read" : "a file of more than " + std::to_string(kPictureFileLimit >> 20) + " MB";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file counts as read whole, since there is nothing to ask for; the decoder then
    // turns it down.
    const bool whole = bytes.empty() || SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(file);
    if (!whole) error = "it could not be read whole";
    return whole;
}

}  // namespace

DirectLoad LoadWebpTexture(SDL_Renderer* renderer, const std::string& path, std::string_view head,
                                 SDL_Texture*& texture, std::string& error) {
    texture = nullptr;
    if (!IsWebp(head) || SDL_BYTEORDER != SDL_LIL_ENDIAN) return DirectLoad::NotThisWay;
    // Other renderers hand out a copy to lock and keep it for the texture's life.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name) != "software") return DirectLoad::NotThisWay;
    WebPBitstreamFeatures features{};
    // The simple decoding calls below take still pictures, so an animation goes the usual way.
    if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(head.data()), head.size(), &features) != VP8_STATUS_OK ||
        features.has_animation)
        return DirectLoad::NotThisWay;
    // The format the picture library's picture (3 bytes a pixel, or 4 with alpha) would be
    // uploaded as, when the decoder can write it: blue, green, red and alpha or nothing; or red,
    // green, blue, alpha.
    const Uint32 format = TextureFormatFor(renderer, features.has_alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    // On a little-endian machine RGB888 lies in memory as blue, green, red and an unused byte,
    // which is the order the BGRA decoder writes. ARGB8888 suits an opaque picture too, as the
    // decoder fills its alpha with 255.
    const bool bgra = format == SDL_PIXELFORMAT_RGB888 || (format == SDL_PIXELFORMAT_ARGB8888 && !features.has_alpha);
    const bool rgba = format == SDL_PIXELFORMAT_ABGR8888 && features.has_alpha;
    if (!bgra && !rgba) return DirectLoad::NotThisWay;
    std::vector<Uint8> bytes;
    if (!ReadWhole(path, bytes, error)) return DirectLoad::Failed;
    texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, features.width, features.height);
    if (!texture) {
        error = SDL_GetError();
        return DirectLoad::Failed;
    }
    void* pixels = nullptr;
    int pitch = 0;
    bool decoded = false;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        // Rows may be padded, so the size comes from the pitch the lock gave, not from width * 4.
        // The decoder returns null when the picture does not fit in it, as when the file has grown
        // in dimensions since its head was read.
        const std::size_t size = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(features.height);
        auto* out = static_cast<uint8_t*>(pixels);
        decoded = (bgra ? WebPDecodeBGRAInto(bytes.data(), bytes.size(), out, size, pitch)
                        : WebPDecodeRGBAInto(bytes.data(), bytes.size(), out, size, pitch)) != nullptr;
        SDL_UnlockTexture(texture);
        if (!decoded) error = "the WebP data does not decode";
    } else {
        error = SDL_GetError();
    }
    if (!decoded) {
        // The texture may hold nothing or half a picture; it is destroyed and the pointer cleared,
        // so the caller has nothing to free after Failed.
        SDL_DestroyTexture(texture);
        texture = nullptr;
        return DirectLoad::Failed;
    }
    return DirectLoad::Made;
}

}  // namespace sdl
