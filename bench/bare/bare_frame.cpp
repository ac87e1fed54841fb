// bare_frame CONTENT SECONDS: the baseline of the room's drawn frame, as a program written from
// scratch would draw it: the room's first view as its scene file lays it out (bench/scene_view),
// each picture loaded whole from its file and copied to its place, a texture per label, on the
// game's window, every frame cleared, drawn and presented. After the game's own warm-up it draws
// until SECONDS of its CPU time have passed (every thread of the process) and prints the CPU per
// frame, with the X server's beside it when the bench names the server (ROOMESCAPE_BENCH_X_PID):
//   frame: 8123.4 us process, 1234.5 us X server, 240 frames, 22 copies (11 picture files, 1 labels)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bare/bare_drawing.h"
#include "scene_view.h"
#include "x_server_cpu.h"

namespace {

constexpr int kWarmUpFrames = 180;  // as the game's row warms up

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_frame CONTENT SECONDS\n");
        return 2;
    }
    const std::string content = argv[1];
    const double seconds = std::strtod(argv[2], nullptr);
    bare::Sdl sdl;
    if (!sdl.Ok()) {
        std::fprintf(stderr, "bare_frame: could not start SDL: %s\n", SDL_GetError());
        return 1;
    }
    bare::Screen screen;
    if (!screen.Ok()) {
        std::fprintf(stderr, "bare_frame: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = screen.Renderer();
    std::string error;
    const bare::View view = bare::PlaceView(renderer, content, bench::PiecesOnCanvas(content, "room1", error),
                                            screen.CanvasBox(), {.tintPictures = true, .blankLabels = true});
    const std::vector<bare::Placed>& placed = view.placed;
    if (placed.empty()) {
        std::fprintf(stderr, "bare_frame: nothing to draw: %s\n", error.c_str());
        return 1;
    }
    SDL_Event event;
    auto frame = [&] {
        while (SDL_PollEvent(&event)) {
        }
        bare::DrawFrame(renderer, placed);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    const double cpu0 = ProcessCpuSeconds(), x0 = bench::XServerCpuSeconds();
    long frames = 0;
    do {
        frame();
        ++frames;
    } while (ProcessCpuSeconds() - cpu0 < seconds);
    const double cpu = ProcessCpuSeconds() - cpu0, x = bench::XServerCpuSeconds() - x0;
    std::printf("frame: %.1f us process, %.1f us X server, %ld frames, %zu copies (%zu picture files, %zu labels)\n",
                cpu * 1e6 / static_cast<double>(frames), x * 1e6 / static_cast<double>(frames), frames, placed.size(),
                view.pictures.size(), view.labels.size());
    return 0;
}
