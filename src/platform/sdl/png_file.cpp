/*
 * Loads a PNG through memory: LoadPng collects the whole file under a size cap, PngStructureFault
 * walks its chunks, and only a sound walk leads to SDL_image's PNG reader. The walk looks at
 * lengths and types alone, leaving checksums and pixel data to the decoder. Each refusal leaves
 * its reason in SDL's error string.
 */
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>

namespace sdl {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};

std::uint32_t BigEndian(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

std::string PngStructureFault(std::string_view bytes) {
    if (bytes.substr(0, kSignature.size()) != kSignature) return "not a PNG file";
    std::size_t at = kSignature.size();
    while (true) {
        // Twelve bytes are the least a chunk takes: length, type and checksum, four each. `at`
        // never passes the end, so the subtraction cannot wrap.
        if (bytes.size() - at < 12) return "a PNG file cut short at byte " + std::to_string(at);
        const std::uint64_t length = BigEndian(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        // Compared by subtraction to avoid overflow: at byte 8 of a 100 byte file, a length of 80
        // is the largest accepted.
        if (length > bytes.size() - at - 12)
            return "a PNG chunk at byte " + std::to_string(at) + " longer (" + std::to_string(length) + " bytes) than the file";
        at += 12 + static_cast<std::size_t>(length);
        // Anything after IEND is ignored. Until then each round advances at least 12 bytes, so the
        // loop ends.
        if (type == "IEND") return {};
    }
}

SDL_Surface* LoadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SDL_SetError("cannot read the file");
        return nullptr;
    }
    std::string bytes;
    char buffer[1 << 16];
    // The last, partial read fails but still delivers bytes, hence the gcount test: 70000 bytes
    // arrive as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kPictureFileLimit) {
            SDL_SetError("larger than the %u MB a picture may have", static_cast<unsigned>(kPictureFileLimit >> 20));
            return nullptr;
        }
    }
    if (auto fault = PngStructureFault(bytes); !fault.empty()) {
        SDL_SetError("%s", fault.c_str());
        return nullptr;
    }
    // The stream reads `bytes` in place, so the string has to live until decoding is over. The
    // size cap keeps the length within an int.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadPNG_RW(rw);
    // IMG_LoadPNG_RW does not close the stream, so it is closed here whether or not decoding
    // worked.
    SDL_RWclose(rw);
    return surface;
}

}  // namespace sdl
