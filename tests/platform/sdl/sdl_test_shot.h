// A screenshot of a content folder's first scene, drawn in a real (offscreen) window by the
// desktop back end, for tests that look at the pixels a player would see.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/sdl_host.h"
#include "sdl_test_files.h"

namespace sdltest {

// Starts the game on `content`, lets two frames pass and saves the picture in the folder; its
// path, or empty with the reason in `error`.
inline std::string ShotOfFirstFrames(const ContentFolder& content, std::string& error) {
    app::Options options;
    options.content = content.Root().string();
    auto host = app::SdlHost::Create(options, error);
    if (!host) return {};
    const std::string shot = content.Path("shot.png").string();
    std::ostringstream out;
    if (app::RunScriptText(*host, "start\nwait 2 frames\nscreenshot " + shot + "\n", "test", out) != 0) {
        error = out.str();
        return {};
    }
    return shot;
}

// What the renderer's current target (the window's back buffer) holds now, ARGB8888.
inline std::vector<std::uint32_t> ReadWindow(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

}  // namespace sdltest
