// A picture's size read from its file header before anything is decoded, so a small file that
// claims a huge image (a decompression bomb) is refused before its pixels are allocated.
//
//   SDL_Surface* s = sdl::LoadPictureWithinLimits(path);  // null: IMG_GetError() says why
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace sdl {

// The largest picture the game decodes: more than twice a full view (1080 x 1920), far below what
// would strain memory (64 MB of pixels).
inline constexpr int kPictureSideLimit = 8192;
inline constexpr long kPicturePixelLimit = 4096L * 4096L;

struct PictureSize {
    long width = 0, height = 0;
};

// The size a PNG or WebP file's opening bytes, or an SVG file's whole text, declare; false, with
// the reason in `error`, when they are none of these or declare no size that can be read
// unambiguously.
bool ReadPictureSize(std::string_view head, PictureSize& size, std::string& error);

// Reads the file's header (into `head`: its opening bytes, an SVG whole) and says why it is
// refused, as below; true when it may be decoded.
bool CheckPictureFile(const std::string& path, std::string& head, std::string& error);
// Decodes a file that passed CheckPictureFile, by the reader of its kind.
SDL_Surface* DecodeCheckedPicture(const std::string& path, std::string_view head);
bool IsPng(std::string_view head);
bool IsWebp(std::string_view head);

// Reads the file's header and refuses, with the reason, a file that is not a PNG, WebP or SVG
// picture of at most the limits above; only then decodes it with SDL_image.
SDL_Surface* LoadPictureWithinLimits(const std::string& path);

}  // namespace sdl
