// Picture files are read as the PNG they must be: anything else, and a PNG whose chunks claim
// more bytes than the file holds, is refused with the reason before any decoder sees it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sdl/png_file.h"
#include "sdl_test_files.h"

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PngFile, OnlyWholePngFilesReachTheDecoder) {
    sdltest::ContentFolder content("png");
    content.WritePng("art/sound.png", 8, 4, 200, 100, 50);
    const std::string sound = Bytes(content.Path("art/sound.png"));
    ASSERT_EQ(sdl::PngStructureFault(sound), "");

    std::string longChunk = sound;  // the IHDR chunk's length raised far past the file's end
    longChunk[8] = '\x7f';
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"20000\"/>";
    struct Case {
        std::string bytes;
        const char* fault;
        const char* why;
    } cases[] = {
        {"", "not a PNG file", "an empty file"},
        {svg, "not a PNG file", "SVG text the picture library would sniff and hand to its SVG reader"},
        {"\x89PNG\r\n\x1a\n", "a PNG file cut short at byte 8", "the signature alone"},
        {sound.substr(0, sound.size() - 12), "a PNG file cut short", "without its IEND chunk"},
        {sound.substr(0, 40), "cut short at byte 33", "cut in the chunk after the header"},
        {sound.substr(0, 30), "longer", "cut inside the header chunk"},
        {longChunk, "a PNG chunk at byte 8 longer (2130706445 bytes) than the file", "a chunk claiming 2 GB"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(sdl::PngStructureFault(c.bytes).find(c.fault), std::string::npos)
            << c.why << ": " << sdl::PngStructureFault(c.bytes);
        content.Write("art/bad.png", c.bytes);
        EXPECT_EQ(sdl::LoadPng(content.Path("art/bad.png").string()), nullptr) << c.why;
        EXPECT_NE(std::string(SDL_GetError()).find(c.fault), std::string::npos) << c.why << ": " << SDL_GetError();
    }

    SDL_Surface* picture = sdl::LoadPng(content.Path("art/sound.png").string());
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    EXPECT_EQ(picture->w, 8);
    EXPECT_EQ(picture->h, 4);
    SDL_FreeSurface(picture);
    EXPECT_EQ(sdl::LoadPng(content.Path("art/missing.png").string()), nullptr);
}

}  // namespace
