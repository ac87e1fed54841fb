// bare_typing CONTENT FONT SIZE X Y W H RRGGBB SECONDS_PER_LETTER TEXT_FILE: the baseline of a
// story typing in, as a program written from scratch would draw it: the room's view as its scene
// file lays it out (pictures and solids), and over it a text that grows by one letter every
// SECONDS_PER_LETTER, wrapped in the box X Y W H (canvas units) at SIZE canvas units in FONT.
// Each new letter redraws the frame (the text one texture made again) and presents it; between
// letters it waits. Runs until the window closes (SIGTERM), then says how many frames it drew.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bare/bare_drawing.h"
#include "scene_view.h"

namespace {

// Bytes of the first `letters` UTF-8 characters.
std::size_t PrefixBytes(const std::string& text, std::size_t letters) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < letters; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

std::size_t Letters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 11) {
        std::fprintf(stderr, "usage: bare_typing CONTENT FONT SIZE X Y W H RRGGBB SECONDS_PER_LETTER TEXT_FILE\n");
        return 2;
    }
    const std::string content = argv[1], font = argv[2];
    const float size = std::strtof(argv[3], nullptr);
    const float bx = std::strtof(argv[4], nullptr), by = std::strtof(argv[5], nullptr);
    const float bw = std::strtof(argv[6], nullptr), bh = std::strtof(argv[7], nullptr);
    const unsigned long rgb = std::strtoul(argv[8], nullptr, 16);
    const double perLetter = std::strtod(argv[9], nullptr);
    std::stringstream read;
    read << std::ifstream(argv[10]).rdbuf();
    const std::string text = read.str();

    bare::Sdl sdl;
    if (!sdl.Ok() || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_typing: could not start SDL: %s\n", SDL_GetError());
        return 1;
    }
    bare::Screen screen;
    if (!screen.Ok()) {
        std::fprintf(stderr, "bare_typing: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = screen.Renderer();
    const SDL_FRect canvas = screen.CanvasBox();
    const float scale = canvas.w / 1080.0f;
    std::string error;
    const bare::View view =
        bare::PlaceView(renderer, content, bench::PiecesOnCanvas(content, "room1", error), canvas, {});
    if (!error.empty()) {
        std::fprintf(stderr, "bare_typing: %s\n", error.c_str());
        return 1;
    }
    TTF_Font* face = TTF_OpenFont(font.c_str(), static_cast<int>(size * scale + 0.5f));
    if (!face) {
        std::fprintf(stderr, "bare_typing: %s: %s\n", font.c_str(), TTF_GetError());
        return 1;
    }
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::size_t total = Letters(text);
    std::size_t shown = 0;
    long frames = 0;
    bool open = true;
    while (open) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) open = false;
        const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        const std::size_t letters = std::min(total, static_cast<std::size_t>(now / perLetter) + 1);
        if (letters != shown || frames == 0) {
            shown = letters;
            const std::string part = text.substr(0, PrefixBytes(text, letters));
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(face, part.c_str(), colour, static_cast<Uint32>(bw * scale));
            SDL_Texture* label = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
            std::vector<bare::Placed> frame = view.placed;
            if (label)
                frame.push_back({label, {canvas.x + bx * scale, canvas.y + by * scale, static_cast<float>(surface->w),
                                         std::min(static_cast<float>(surface->h), bh * scale)}, 0, {255, 255, 255, 255}});
            bare::DrawFrame(renderer, frame);
            ++frames;
            if (label) SDL_DestroyTexture(label);
            if (surface) SDL_FreeSurface(surface);
            continue;
        }
        const double next = letters < total ? static_cast<double>(letters) * perLetter - now : 0.5;
        SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(next * 1000 + 0.5)));
    }
    std::printf("presented %ld frames\n", frames);
    TTF_CloseFont(face);
    TTF_Quit();
    return 0;
}
