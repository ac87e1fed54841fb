// Reads a PNG file whole before decoding it: the signature and every chunk's length are checked
// against the file before the decoder sees it, so a file of another kind (which the picture
// library would sniff and hand to another reader) or one whose chunks claim more bytes than it
// holds (which the PNG reader would skip one short read at a time, for minutes) is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace sdl {

// Files beyond this are refused before they are read whole.
inline constexpr std::size_t kPictureFileLimit = 64u << 20;

// Empty when `bytes` are a PNG whose chunks all lie within them, up to IEND; else why not.
std::string PngStructureFault(std::string_view bytes);

// The decoded picture, or null with the reason in SDL_GetError.
SDL_Surface* LoadPng(const std::string& path);

}  // namespace sdl
