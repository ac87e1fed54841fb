// Small content folders for the desktop back end's tests: files written into a fresh folder
// under the system's temporary directory, removed again at the end.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sdltest {

namespace fs = std::filesystem;

// Gives tests a scratch content folder on disk and a way to look at pictures afterwards.
// ContentFolder makes a fresh directory, its writers turn relative names into files below it, and
// its destructor deletes the whole tree, so a path it handed out is good only while the object
// lives. Picture goes the other way: it loads an image, brings it to one pixel layout and hands
// out Rgba values. Loaded must be checked before pixels are read, since a picture that failed to
// load has none.
class ContentFolder {
public:
    explicit ContentFolder(const std::string& tag) {
        static int count = 0;
        // The process id keeps test programs running side by side apart, and the counter does so
        // for folders within one process: tag "png" gives "re-png-", the id, then "-0" for the
        // first folder made, "-1" for the next, whatever their tags.
        root_ = fs::temp_directory_path() / ("re-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(count++));
        // A process that died before its destructor ran may have left a folder under the same
        // name, as process ids come round again; its old files must not leak into this test.
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
    }
    ~ContentFolder() { fs::remove_all(root_); }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const fs::path& Root() const { return root_; }
    // A name that starts with a slash would replace root_ instead of being joined to it, so names
    // must be relative.
    fs::path Path(const std::string& relative) const { return root_ / relative; }

    void Write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(Path(relative).parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be read at once. An existing file is replaced, which lets a test rewrite its
        // scene.
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }
    // A PNG of one colour.
    void WritePng(const std::string& relative, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) const {
        fs::create_directories(Path(relative).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
        IMG_SavePNG(s, Path(relative).c_str());
        SDL_FreeSurface(s);
    }
    // A transparent PNG with one opaque block of colour.
    void WritePngWithBlock(const std::string& relative, int w, int h, SDL_Rect block, Uint8 r, Uint8 g, Uint8 b) const {
        fs::create_directories(Path(relative).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        // The fill stores the colour as it is, without blending, and is clipped to the surface if
        // the block reaches outside it.
        SDL_FillRect(s, &block, SDL_MapRGBA(s->format, r, g, b, 255));
        IMG_SavePNG(s, Path(relative).c_str());
        SDL_FreeSurface(s);
    }
    // A PNG of one colour without an alpha channel.
    void WriteOpaquePng(const std::string& relative, int w, int h, Uint8 r, Uint8 g, Uint8 b) const {
        fs::create_directories(Path(relative).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
        IMG_SavePNG(s, Path(relative).c_str());
        SDL_FreeSurface(s);
    }
    // Half a second of a quiet 440 Hz tone, 16-bit mono PCM.
    // A 440 Hz tone, mono, 22050 Hz (44 KB a second).
    void WriteWav(const std::string& relative, double seconds = 0.5) const {
        // A fraction of a sample is dropped: 0.5 seconds gives 11025 samples, so 22050 bytes of
        // data.
        const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
        std::string data;
        for (std::uint32_t i = 0; i < samples; ++i) {
            auto v = static_cast<std::int16_t>(3000 * std::sin(2 * 3.14159265 * 440 * i / rate));
            // WAV samples are stored low byte first; splitting them by hand gives the same file on
            // any machine.
            data.push_back(static_cast<char>(v & 0xff));
            data.push_back(static_cast<char>((v >> 8) & 0xff));
        }
        std::string wav = "RIFF";
        auto u32 = [&](std::uint32_t v) { for (int k = 0; k < 4; ++k) wav.push_back(static_cast<char>((v >> (8 * k)) & 0xff)); };
        auto u16 = [&](std::uint16_t v) { for (int k = 0; k < 2; ++k) wav.push_back(static_cast<char>((v >> (8 * k)) & 0xff)); };
        // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of
        // the data chunk's header make 36, so half a second gives 36 + 22050 = 22086.
        u32(36 + static_cast<std::uint32_t>(data.size()));
        wav += "WAVEfmt ";
        // The format chunk's 16 bytes, in fixed order: PCM, one channel, samples a second, bytes a
        // second (44100), bytes per sample frame, bits per sample.
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        wav += "data";
        u32(static_cast<std::uint32_t>(data.size()));
        Write(relative, wav + data);
    }

private:
    fs::path root_;
};

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A PNG read back, for looking at pixels.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            // At reads four bytes per pixel in red, green, blue, alpha order, so whatever layout
            // the file decoded to is converted first.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_ ? surface_->w : 0; }
    int Height() const { return surface_ ? surface_->h : 0; }
    Rgba At(int x, int y) const {
        // Rows are stepped by pitch, which may be wider than the pixels. Nothing checks x and y:
        // they must lie inside the picture.
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in [x0, x1) x [y0, y1) brighter than `level` in every channel.
    int CountBright(int x0, int y0, int x1, int y1, int level = 128) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgba c = At(x, y);
                // A channel exactly at the level does not count, and alpha is ignored.
                n += c.r > level && c.g > level && c.b > level;
            }
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace sdltest
