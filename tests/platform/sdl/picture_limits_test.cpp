// A picture's size is read from its header before it is decoded: a small file that claims a huge
// image is refused with the reason, without its pixels ever being allocated.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/sdl/desktop.h"
#include "platform/sdl/picture_limits.h"
#include "sdl_test_files.h"

namespace {

// Most significant byte first, the order PNG uses for its numbers: Be32(13) gives 00 00 00 0D.
std::string Be32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
// Least significant byte first, as RIFF and WebP store numbers, keeping just the lowest `bytes`
// bytes: Le(19999, 3), from 0x4E1F, gives 1F 4E 00. `bytes` must not pass 4, or the shift would
// reach the width of the 32-bit value.
std::string Le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += char(v >> (8 * i));
    return s;
}

// The opening of a PNG: signature and header chunk, nothing after (no pixel data at all).
std::string PngHead(std::uint32_t w, std::uint32_t h) {
    // The lengths 8 and 5 are passed because a literal read as a C string would stop at its first
    // zero byte and lose the end of the header. 13 is the chunk's data: width 4, height 4 and five
    // more bytes. The checksum is a plain zero, not one worked out from the chunk. The whole is 33
    // bytes, and the cut to 20 in the table below ends right after the width.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x06\0\0\0", 5) + Be32(0);
}
// The RIFF length is 100 whatever the chunk holds, so the rows that expect a size rely on the
// reader not holding that field against the real length.
std::string Riff(const std::string& chunk) { return "RIFF" + Le(100, 4) + "WEBP" + chunk; }

TEST(PictureLimits, TheSizeIsReadFromEachFormatsHeader) {
    // Worked numbers for the rows: lossy WebP keeps each side in 14 bits, so 16383 is the largest,
    // and the 0x4000 set on 300 is a scale bit that must be masked off. Lossless packs width - 1
    // and height - 1 into 14 bits each, and extended stores each less one in three bytes. An SVG
    // inch is 96 pixels, so 2.5in by 10in reads as 240 x 960.
    struct Case {
        const char* what;
        std::string head;
        long width, height;  // 0: refused
        // A piece of the reason to look for; compared just when the read is refused.
        const char* error;
    } cases[] = {
        {"PNG", PngHead(1080, 1920), 1080, 1920, ""},
        {"PNG claiming 20000 x 20000", PngHead(20000, 20000), 20000, 20000, ""},
        {"PNG cut before its header chunk", PngHead(1, 1).substr(0, 20), 0, 0, "a PNG file without its header chunk"},
        {"lossy WebP", Riff("VP8 " + Le(50, 4) + std::string("\x10\x02\x00\x9d\x01\x2a", 6) + Le(16383, 2) + Le(300 | 0x4000, 2)), 16383, 300, ""},
        {"lossless WebP", Riff("VP8L" + Le(50, 4) + "\x2f" + Le((640 - 1) | ((480 - 1) << 14), 4)), 640, 480, ""},
        {"extended WebP", Riff("VP8X" + Le(10, 4) + Le(0, 4) + Le(20000 - 1, 3) + Le(9 - 1, 3)), 20000, 9, ""},
        {"WebP with an unknown chunk", Riff("ABCD" + Le(10, 4) + std::string(10, '\0')), 0, 0, "a WebP file whose size"},
        {"SVG in pixels", R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920px">)", 1080, 1920, ""},
        {"SVG in inches", "<svg height='10in' width='2.5in'>", 240, 960, ""},
        {"SVG sized by its view box", "<!-- art --><svg viewBox=\"0,0 20000 30000\">", 20000, 30000, ""},
        {"SVG whose stroke-width is no width", R"(<svg stroke-width="3" viewBox="0 0 10 10">)", 10, 10, ""},
        {"SVG in percent", R"(<svg width="100%" height="100%">)", 0, 0, "without a width and height in pixels"},
        {"SVG without a size", "<svg>", 0, 0, "without a width and height"},
        // Measured as the SVG reader reads it: a tag runs from '<' to the next '>', comment or not,
        // and every <svg> element it meets sizes the picture.
        {"SVG whose first <svg> is in a comment", "<!-- <svg width='10' height='10'> --><svg width='40000' height='40000'>", 40000, 40000,
         ""},
        {"SVG whose comment hides no tag from the reader", "<!-- a > <svg width='10' height='10'> --><svg width='40000' height='40000'>", 0, 0,
         "2 <svg> elements"},
        {"SVG with a second <svg> further on", "<svg width='10' height='10'><g/><svg width='40000' height='40000'/></svg>", 0, 0,
         "2 <svg> elements"},
        {"SVG whose width is given twice", "<svg width='10' height='10' width='40000'>", 0, 0, "twice"},
        {"SVG whose first width= is in another attribute's value", "<svg id='width=\"1\"' width='30' height='20'>", 30, 20, ""},
        {"SVG whose size follows a '>' in a comment", "<!-- a > b --><svg width='30' height='20'>", 30, 20, ""},
        {"JPEG", "\xff\xd8\xff\xe0", 0, 0, "not a PNG, WebP or SVG picture"},
        {"empty", "", 0, 0, "not a PNG, WebP or SVG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sdl::PictureSize size;
        std::string error;
        const bool read = sdl::ReadPictureSize(c.head, size, error);
        // A width of 0 in the table stands for a refusal, so the one column gives both the
        // expected outcome and the size.
        EXPECT_EQ(read, c.width != 0) << error;
        if (read) {
            EXPECT_EQ(size.width, c.width);
            EXPECT_EQ(size.height, c.height);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// One good picture and four refused ones go through the same cache, and the reasons are looked up
// in the desktop's log.
TEST(PictureLimits, APictureOverTheLimitIsRefusedBeforeDecodingAndReportedOnce) {
    std::string error;
    sdl::DesktopOptions options;
    // The log's lines are read back further down, so they have to be kept.
    options.keepLog = true;
    auto desktop = sdl::Desktop::Open(options, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("limits");
    content.WritePng("art/fine.png", 64, 32, 10, 20, 30);
    // 33 bytes that claim 400 million pixels, about 1.6 GB at four bytes a pixel.
    content.Write("art/bomb.png", PngHead(20000, 20000));
    // Just 90,000 pixels in all, so it is the limit on a side, 8192, that refuses this one.
    content.Write("art/wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="9000" height="10"><rect width="10" height="10"/></svg>)");
    content.Write("art/svg-named.png", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    // Sized small at the top, and huge by a second <svg> beyond the first 64 KB.
    content.Write("art/late.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><desc>" + std::string(70000, 'x') +
                                      "</desc><svg width='40000' height='40000'/></svg>");
    engine::Assets assets(content.Root());
    sdl::PictureCache cache(desktop->GetWindow().Renderer(), desktop->Log());
    cache.Reset(assets);

    EXPECT_NE(cache.Get(assets.Picture("art/fine.png")), nullptr) << "a picture within the limits decodes as before";
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"art/bomb.png", "declares 20000 x 20000 pixels; the limit is 8192 on a side and 16 million pixels in all"},
        {"art/wide.svg", "declares 9000 x 10 pixels"},
        {"art/svg-named.png", "not the kind of picture its name (.png) says"},  // never the SVG reader
        {"art/late.svg", "2 <svg> elements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto picture = assets.Picture(c.file);
        EXPECT_EQ(cache.Get(picture), nullptr);
        // Asked for again on purpose: the second refusal must also give null, yet add no second
        // line to the log.
        EXPECT_EQ(cache.Get(picture), nullptr);
        std::vector<std::string> said;
        for (const auto& line : desktop->Log().Lines())
            if (line.find(c.file) != std::string::npos) said.push_back(line);
        // Stops here when no line names the file, since said[0] is read next.
        ASSERT_EQ(said.size(), 1u) << "reported once";
        EXPECT_NE(said[0].find(c.reason), std::string::npos) << said[0];
    }
    // 8192 bytes, the one good picture alone: the refused ones add nothing to what the cache
    // counts.
    EXPECT_EQ(cache.BytesHeld(), 64u * 32 * 4);
}

}  // namespace
