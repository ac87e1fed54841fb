// bare_sdl [--no-window | --idle] [PICTURE.png...]: opens the game's window, loads the pictures,
// presents one frame with each stretched over the canvas, says so on standard output, and exits.
// The baseline of start-up: what any SDL program showing the same splash must pay. --no-window
// exits before SDL starts, the cost of starting a process linked with the same libraries.
// --idle stays after the frame, waiting in SDL_WaitEvent until the window closes (presenting
// again only when the window is uncovered): the baseline of a game at rest.
#include <cstdio>
#include <string>
#include <vector>

#include "bare/bare_drawing.h"

int main(int argc, char** argv) {
    std::vector<std::string> pictures;
    bool idle = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--no-window") {
            std::printf("ran 0 frames\n");
            return 0;
        }
        if (arg == "--idle") {
            idle = true;
            continue;
        }
        pictures.push_back(arg);
    }
    bare::Sdl sdl;
    if (!sdl.Ok()) {
        std::fprintf(stderr, "bare_sdl: could not start SDL: %s\n", SDL_GetError());
        return 1;
    }
    bare::Screen screen;
    if (!screen.Ok()) {
        std::fprintf(stderr, "bare_sdl: no window: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<bare::Placed> placed;
    for (const auto& path : pictures) {
        SDL_Texture* texture = bare::LoadPicture(screen.Renderer(), path);
        if (!texture) {
            std::fprintf(stderr, "bare_sdl: %s: %s\n", path.c_str(), SDL_GetError());
            return 1;
        }
        placed.push_back({texture, screen.CanvasBox(), 0, {255, 255, 255, 255}});
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    bare::DrawFrame(screen.Renderer(), placed);
    // As the game does after its frames: said at once, before the teardown.
    std::printf("ran 1 frames\n");
    std::fflush(stdout);
    while (idle && SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            bare::DrawFrame(screen.Renderer(), placed);
    }
    for (auto& p : placed) SDL_DestroyTexture(p.texture);
    return 0;
}
