/*
 * Judges a picture or sound file by the layout of its container and answers with an empty string,
 * or with a phrase saying what is wrong. Both public functions go through Judge, which reads the
 * whole file, turns away an empty one and lets the extension pick the routine for one format.
 * Where a format is a chain of chunks, pages or boxes, an offset moves from one to the next, and
 * each stored length is compared with the bytes left before it is used.
 */
#include "engine/content_file_check.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/bounded_file.h"
#include "engine/crc32.h"

namespace engine {

namespace {

// Larger than any picture or sound the game ships (the room's music is about 1 MB).
constexpr std::uintmax_t kLargestFile = 32u << 20;

// Most significant byte first, as PNG and MP4 store lengths: 00 00 01 02 gives 258. The caller
// makes sure four bytes exist at `at`. Without the step through uint8_t, a negative char would
// spread its sign over the upper bits.
std::uint32_t Big32(std::string_view s, size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}
// Least significant byte first, as RIFF and Ogg store numbers: 02 01 00 00 gives 258.
std::uint32_t Little32(std::string_view s, size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) | (std::uint32_t(std::uint8_t(s[at + 1])) << 8) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 16) | (std::uint32_t(std::uint8_t(s[at + 3])) << 24);
}

// Ogg's CRC: polynomial 0x04c11db7, not reflected, no final inversion.
std::uint32_t OggCrc(std::string_view data) {
    // Built on the first call and kept. Entry n is byte n pushed through eight shifts from the top
    // bit, which lets the loop below take a whole byte per step.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n << 24;
            for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0;
    for (char b : data) c = (c << 8) ^ table[((c >> 24) ^ std::uint8_t(b)) & 0xFF];
    return c;
}

std::string Png(std::string_view s) {
    if (s.size() < 8 || s.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return "not a PNG file";
    size_t at = 8;
    bool first = true;
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 bytes is the smallest
    // whole one.
    while (at + 12 <= s.size()) {
        const std::uint32_t length = Big32(s, at);
        const std::string_view type = s.substr(at + 4, 4);
        // Compared by subtraction so that a huge length cannot wrap a sum; the loop condition
        // keeps the right side from going below zero.
        if (length > s.size() - at - 12) return "a PNG chunk (" + std::string(type) + ") runs past the end of the file";
        if (first && type != "IHDR") return "a PNG that does not open with its header chunk";
        // The CRC covers the type and the data but not the length field, hence 4 + length bytes
        // from at + 4.
        if (Crc32(s.substr(at + 4, 4 + length)) != Big32(s, at + 8 + length))
            return "a PNG chunk (" + std::string(type) + ") whose check value is wrong";
        at += 12 + length;
        first = false;
        if (type == "IEND") return at == s.size() ? "" : "bytes after a PNG's end";
    }
    return "a PNG cut short (no end chunk)";
}

std::string Webp(std::string_view s) {
    if (s.size() < 12 || s.substr(0, 4) != "RIFF" || s.substr(8, 4) != "WEBP") return "not a WebP file";
    // A RIFF size leaves out the tag and the size field themselves: a file of 1000 bytes must say
    // 992.
    if (Little32(s, 4) != s.size() - 8) return "a WebP whose size says " + std::to_string(Little32(s, 4) + 8) + " bytes, not " + std::to_string(s.size());
    size_t at = 12;
    bool image = false;
    while (at + 8 <= s.size()) {
        const std::string_view type = s.substr(at, 4);
        const std::uint32_t length = Little32(s, at + 4);
        if (length > s.size() - at - 8) return "a WebP chunk (" + std::string(type) + ") runs past the end of the file";
        const std::string_view body = s.substr(at + 8, length);
        if (type == "VP8L") {
            if (body.size() < 5 || std::uint8_t(body[0]) != 0x2F) return "a lossless WebP without its signature";
            image = true;
        } else if (type == "VP8 ") {
            if (body.size() < 10 || body.substr(3, 3) != std::string_view("\x9d\x01\x2a", 3)) return "a lossy WebP without its start code";
            image = true;
        }
        // RIFF pads an odd chunk with one byte its length does not count: a 5-byte chunk moves
        // `at` on by 8 + 5 + 1 = 14. If that pad byte is missing, `at` ends past the file and the
        // check below reports it.
        at += 8 + length + (length & 1);
    }
    if (at != s.size()) return "a WebP cut short";
    return image ? "" : "a WebP with no picture in it";
}

std::string Svg(std::string_view s) {
    const size_t open = s.find("<svg");
    if (open == std::string_view::npos) return "not an SVG file";
    // White space after the closing tag is allowed. The size test that follows keeps end - 5 from
    // going below zero.
    const size_t end = s.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos || s.substr(0, end + 1).size() < 6 || s.substr(end - 5, 6) != "</svg>")
        return "an SVG cut short (it does not close its root element)";
    return {};
}

std::string Ogg(std::string_view s, bool opus) {
    size_t at = 0;
    bool ended = false;
    int pages = 0;
    while (at < s.size()) {
        if (ended) return "bytes after an Ogg stream's last page";
        if (s.size() - at < 27 || s.substr(at, 4) != "OggS") return pages == 0 ? "not an Ogg file" : "an Ogg page that is not whole";
        // Byte 26 says how many length bytes follow the 27-byte header, and their sum is the body.
        // Two entries, 255 and 10, make a page of 27 + 2 + 265 = 294 bytes.
        const size_t segments = std::uint8_t(s[at + 26]);
        if (s.size() - at < 27 + segments) return "an Ogg stream cut short";
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += std::uint8_t(s[at + 27 + i]);
        const size_t length = 27 + segments + body;
        if (s.size() - at < length) return "an Ogg stream cut short";
        // The check value is computed with its own four bytes set to zero, so the page is copied
        // to have something to blank.
        std::string page(s.substr(at, length));
        const std::uint32_t stored = Little32(page, 22);
        page[22] = page[23] = page[24] = page[25] = 0;
        if (OggCrc(page) != stored) return "an Ogg page whose check value is wrong";
        if (pages == 0 && opus && s.substr(at + 27 + segments, 8) != "OpusHead") return "an Ogg stream that is not Opus";
        // Flag 0x04 marks the last page of the stream; anything after it is refused on the next
        // turn of the loop.
        ended = (std::uint8_t(s[at + 5]) & 0x04) != 0;
        at += length;
        ++pages;
    }
    return ended ? "" : "an Ogg stream cut short (no last page)";
}

std::string Wav(std::string_view s) {
    if (s.size() < 12 || s.substr(0, 4) != "RIFF" || s.substr(8, 4) != "WAVE") return "not a WAV file";
    return Little32(s, 4) == s.size() - 8 ? "" : "a WAV whose size does not match the file";
}

std::string Mp4(std::string_view s) {
    if (s.size() < 8 || s.substr(4, 4) != "ftyp") return "not an MP4 (AAC) file";
    size_t at = 0;
    while (s.size() - at >= 8) {
        const std::uint32_t length = Big32(s, at);
        // A box length counts its own 8-byte header, so a smaller one is refused; this also
        // guarantees that `at` moves on and the loop ends.
        if (length < 8 || length > s.size() - at) return "an MP4 box runs past the end of the file";
        at += length;
    }
    return at == s.size() ? "" : "an MP4 cut short";
}

// The extension is handed on as written, dot included, and the choosers compare it exactly, so
// ".PNG" counts as an unknown kind.
std::string Judge(const std::filesystem::path& file, std::string (*judge)(std::string_view, const std::string&)) {
    std::string text, why;
    if (!ReadBoundedFile(file, kLargestFile, text, why)) return why;
    if (text.empty()) return "an empty file";
    return judge(text, file.extension().string());
}

}  // namespace

std::string PictureFileFault(const std::filesystem::path& file) {
    return Judge(file, [](std::string_view s, const std::string& kind) -> std::string {
        if (kind == ".png") return Png(s);
        if (kind == ".webp") return Webp(s);
        if (kind == ".svg") return Svg(s);
        return "a picture of a kind the game does not draw (PNG, WebP or SVG)";
    });
}

// ".opus" and ".ogg" share one page walk; only the first demands an Opus header, so an ".ogg" may
// hold another codec.
std::string SoundFileFault(const std::filesystem::path& file) {
    return Judge(file, [](std::string_view s, const std::string& kind) -> std::string {
        if (kind == ".opus") return Ogg(s, true);
        if (kind == ".ogg") return Ogg(s, false);
        if (kind == ".wav") return Wav(s);
        if (kind == ".m4a") return Mp4(s);
        return "a sound of a kind the game does not play (Opus, Ogg, WAV or AAC)";
    });
}

}  // namespace engine
