#include "platform/sdl/picture_limits.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/sdl/png_file.h"

namespace sdl {

namespace {

// The header read of every picture; an SVG is then read whole (its size may be named anywhere in
// it), and as the whole text must fit in memory to be drawn, its file size is bounded.
constexpr std::size_t kHeadBytes = 64u << 10;
constexpr long long kSvgFileLimit = 16LL << 20;

// Most significant byte first, as PNG stores numbers: 00 00 04 38 gives 1080. Reading through
// unsigned char keeps bytes above 0x7f from being sign-extended. The caller has checked that four
// bytes exist at `at`.
std::uint32_t BigEndian32(std::string_view s, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data() + at);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// Least significant byte first, so the loop starts at the last byte and shifts it up: 38 04 gives
// 0x04, then 0x0438 = 1080. `bytes` is at most 4, and the caller checks the range.
std::uint32_t LittleEndian(std::string_view s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

bool PngSize(std::string_view head, PictureSize& size, std::string& error) {
    // Eight signature bytes and a four-byte chunk length put the type at 12, the width at 16 and
    // the height at 20, so 24 bytes are enough.
    if (head.size() < 24 || head.substr(12, 4) != "IHDR") {
        error = "a PNG file without its header chunk";
        return false;
    }
    size = {BigEndian32(head, 16), BigEndian32(head, 20)};
    return true;
}

bool WebpSize(std::string_view head, PictureSize& size, std::string& error) {
    // The first chunk's name at byte 12 tells which of three layouts follows; a head too short for
    // it leaves `chunk` empty and falls through to the error.
    const std::string_view chunk = head.size() >= 16 ? head.substr(12, 4) : std::string_view();
    if (chunk == "VP8 " && head.size() >= 30 && head.substr(23, 3) == "\x9d\x01\x2a") {
        // Only the low 14 bits are the size; the two above them are a scaling hint, which would
        // inflate the number if kept.
        size = {LittleEndian(head, 26, 2) & 0x3fff, LittleEndian(head, 28, 2) & 0x3fff};
        return true;
    }
    if (chunk == "VP8L" && head.size() >= 25 && head[20] == '\x2f') {
        // Width and height are packed as two 14-bit fields, each stored as one less than its
        // value: a 1080 pixel width is held as 1079.
        const std::uint32_t bits = LittleEndian(head, 21, 4);
        size = {(bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1};
        return true;
    }
    if (chunk == "VP8X" && head.size() >= 30) {
        // Here the sizes are 24 bits wide, again stored less one, so they can reach 16777216 and
        // depend on the side limit to be refused.
        size = {LittleEndian(head, 24, 3) + 1L, LittleEndian(head, 27, 3) + 1L};
        return true;
    }
    error = "a WebP file whose size cannot be read from its header";
    return false;
}

// A length as SVG writes it, in pixels at 96 per inch, as SDL_image draws it; nothing for a
// percentage or a unit that needs the text's font.
bool SvgLength(std::string_view text, double& pixels) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads the same way in every locale. It also accepts "inf" and "nan", which are
    // turned away here with negative lengths.
    if (ec != std::errc() || !std::isfinite(value) || value < 0) return false;
    std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
    struct Unit {
        std::string_view name;
        double pixels;
    } units[] = {{"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    // What follows the number has to equal a unit exactly: "72pt" gives 72 * 96 / 72 = 96 pixels,
    // while "50%" and "2em" match nothing and fail.
    for (const auto& u : units)
        if (unit == u.name) {
            pixels = value * u.pixels;
            return true;
        }
    return false;
}

bool IsSvgSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

// Every <svg> element of `text` as SDL_image's SVG reader finds it, with its attributes. That
// reader knows no comments or quotes around tags: a tag runs from '<' to the next '>', one whose
// name starts with '?' or '!' is skipped, and each "svg" element it meets sets the picture's size
// again. So a "<svg" inside a comment counts, as it does there.
std::vector<Attributes> SvgElements(std::string_view text) {
    std::vector<Attributes> found;
    for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
        std::size_t close = text.find('>', open + 1);
        std::string_view tag = text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        std::size_t i = 0;
        while (i < tag.size() && IsSvgSpace(tag[i])) ++i;
        const std::size_t nameStart = i;
        while (i < tag.size() && !IsSvgSpace(tag[i])) ++i;
        if (tag.substr(nameStart, i - nameStart) == "svg") {
            Attributes attributes;
            while (i < tag.size()) {
                while (i < tag.size() && IsSvgSpace(tag[i])) ++i;
                if (i >= tag.size() || tag[i] == '/') break;
                const std::size_t name = i;
                while (i < tag.size() && !IsSvgSpace(tag[i]) && tag[i] != '=') ++i;
                const std::string_view attribute = tag.substr(name, i - name);
                while (i < tag.size() && tag[i] != '"' && tag[i] != '\'') ++i;
                if (i >= tag.size()) break;
                const char quote = tag[i++];
                const std::size_t value = i;
                while (i < tag.size() && tag[i] != quote) ++i;
                attributes.emplace_back(attribute, tag.substr(value, i - value));
                if (i < tag.size()) ++i;
            }
            found.push_back(std::move(attributes));
        }
        if (close == std::string_view::npos) break;
        open = close;
    }
    return found;
}

// The value of attribute `name`, or nothing; `twice` is set when it is given more than once.
std::optional<std::string_view> Attribute(const Attributes& attributes, std::string_view name, bool& twice) {
    std::optional<std::string_view> value;
    for (const auto& [n, v] : attributes) {
        if (n != name) continue;
        twice = twice || value.has_value();
        value = v;
    }
    return value;
}

bool SvgSize(std::string_view text, PictureSize& size, std::string& error) {
    const auto elements = SvgElements(text);
    if (elements.empty()) {
        error = "an SVG file without an <svg> element";
        return false;
    }
    // Which one sizes the picture is the reader's business: more than one is refused.
    if (elements.size() > 1) {
        error = "an SVG file with " + std::to_string(elements.size()) + " <svg> elements (one may hide in a comment); only one is taken";
        return false;
    }
    bool twice = false;
    const auto width = Attribute(elements[0], "width", twice), height = Attribute(elements[0], "height", twice);
    const auto box = Attribute(elements[0], "viewBox", twice);
    if (twice) {
        error = "an SVG file whose <svg> element gives its width, height or view box twice";
        return false;
    }
    double w = 0, h = 0;
    if (width && height && SvgLength(*width, w) && SvgLength(*height, h)) {
        size = {static_cast<long>(std::ceil(std::min(w, 1e12))), static_cast<long>(std::ceil(std::min(h, 1e12)))};
        return true;
    }
    // Without a width and height the picture is drawn at its view box's size.
    if (box && !width && !height) {
        std::string numbers(*box);
        for (auto& c : numbers)
            if (c == ',' || c == '\t' || c == '\n' || c == '\r') c = ' ';
        double v[4];
        std::string_view rest = numbers;
        int found = 0;
        for (; found < 4; ++found) {
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v[found]);
            if (ec != std::errc() || !std::isfinite(v[found])) break;
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        }
        if (found == 4 && v[2] >= 0 && v[3] >= 0) {
            size = {static_cast<long>(std::ceil(std::min(v[2], 1e12))), static_cast<long>(std::ceil(std::min(v[3], 1e12)))};
            return true;
        }
    }
    error = "an SVG file without a width and height in pixels (or a view box) in its <svg> tag";
    return false;
}

// Tests only how the text begins, after an optional byte order mark and white space. Other XML
// passes too, and is refused later by SvgSize for want of an <svg> tag.
bool LooksLikeSvg(std::string_view head) {
    std::size_t i = 0;
    if (head.substr(0, 3) == "\xef\xbb\xbf") i = 3;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\n' || head[i] == '\r')) ++i;
    return head.substr(i, 5) == "<?xml" || head.substr(i, 4) == "<svg" || head.substr(i, 4) == "<!--" || head.substr(i, 9) == "<!DOCTYPE";
}

// Reads `fd` into `buffer` from `got` on until the buffer is full or the file ends; the buffer
// then holds what was read.
void ReadInto(int fd, std::string& buffer, std::size_t got) {
    while (got < buffer.size()) {
        ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    buffer.resize(std::min(got, buffer.size()));
}

}  // namespace

bool ReadPictureSize(std::string_view head, PictureSize& size, std::string& error) {
    if (IsPng(head)) return PngSize(head, size, error);
    if (IsWebp(head)) return WebpSize(head, size, error);
    if (LooksLikeSvg(head)) return SvgSize(head, size, error);
    error = "not a PNG, WebP or SVG picture";
    return false;
}

bool CheckPictureFile(const std::string& path, std::string& head, std::string& error) {
    error.clear();
    // O_NONBLOCK: a pipe must not hold the game waiting for a writer before it is refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("cannot open it: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    head.assign(kHeadBytes, '\0');
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        head.clear();
    } else {
        ReadInto(fd, head, 0);
    }
    // An SVG is measured whole: an <svg> element anywhere in it sizes the picture.
    if (error.empty() && LooksLikeSvg(head) && info.st_size <= kSvgFileLimit) {
        const std::size_t got = head.size();
        head.resize(static_cast<std::size_t>(info.st_size));
        ReadInto(fd, head, got);
    }
    ::close(fd);
    PictureSize size;
    if (error.empty() && ReadPictureSize(head, size, error)) {
        if (LooksLikeSvg(head) && info.st_size > kSvgFileLimit) {
            error = "an SVG file of " + std::to_string(info.st_size >> 20) + " MB; the limit is " + std::to_string(kSvgFileLimit >> 20) + " MB";
        } else if (size.width > kPictureSideLimit || size.height > kPictureSideLimit ||
                   size.width * size.height > kPicturePixelLimit) {
            error = "declares " + std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels; the limit is " +
                    std::to_string(kPictureSideLimit) + " on a side and " + std::to_string(kPicturePixelLimit / 1000000) +
                    " million pixels in all";
        }
    }
    // A picture is the kind its name says: bytes of another kind behind a ".png" name never reach
    // that kind's reader.
    if (error.empty()) {
        std::string kind = std::filesystem::path(path).extension().string();
        for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool png = IsPng(head), svg = LooksLikeSvg(head);
        const bool matches = kind == ".png" ? png : kind == ".svg" ? svg : kind == ".webp" ? !png && !svg : false;
        if (!matches) error = "not the kind of picture its name (" + kind + ") says";
    }
    return error.empty();
}

bool IsPng(std::string_view head) { return head.substr(0, 8) == "\x89PNG\r\n\x1a\n"; }
bool IsWebp(std::string_view head) { return head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP"; }

SDL_Surface* LoadPictureWithinLimits(const std::string& path) {
    std::string head, error;
    if (!CheckPictureFile(path, head, error)) {
        SDL_SetError("%s", error.c_str());
        return nullptr;
    }
    return DecodeCheckedPicture(path, head);
}

SDL_Surface* DecodeCheckedPicture(const std::string& path, std::string_view head) {
    // Each format by its own reader: the picture library would otherwise sniff the bytes again and
    // may hand them to another. A PNG's chunks are checked against the file before it decodes.
    if (IsPng(head)) return LoadPng(path);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    return IMG_LoadTyped_RW(file, 1, LooksLikeSvg(head) ? "SVG" : "WEBP");
}

}  // namespace sdl
