// The game's window and its renderer: portrait 540 x 960 by default (smaller on a smaller
// screen), resizable, sharp on high-DPI screens (the renderer works in output pixels),
// fullscreen on demand. Accelerated rendering with vsync when the machine has it, the software
// renderer otherwise.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "platform/screen/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace sdl {

// Sets what SDL and the OpenGL driver read from the process's environment and starts SDL's
// video (the display's size decides the software rasteriser's threads). Must come before the
// process starts a thread of its own (see platform/linux/own_environment.h); Libraries::Start
// calls it when nothing has. False with `error` when SDL's video cannot start.
bool PrepareEnvironment(std::string& error);

// SDL, SDL_image and SDL_ttf for as long as it lives. One at a time.
class Libraries {
public:
    // Null with `error` when SDL cannot start (for example without any video driver).
    static std::unique_ptr<Libraries> Start(std::string& error);
    ~Libraries();
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;

private:
    Libraries() = default;
};

struct WindowOptions {
    int width = 540, height = 960;
    bool fullscreen = false;
    std::string title = "roomescape";
};

class Window {
public:
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // True when presenting waits for the display's refresh.
    bool VSync() const { return vsync_; }
    // Seconds from one refresh of the window's display to the next (1/60 when it does not say).
    double RefreshPeriod() const;

    // Size of the drawable area in pixels (larger than the window's size on high-DPI screens).
    engine::Vec2 OutputSize() const;
    // Output pixels per window point, for mouse coordinates.
    engine::Vec2 PixelsPerPoint() const;
    // Pixels per density-independent unit (160 dpi).
    float PixelsPerUnit() const;
    screen::Letterbox CanvasBox() const {
        engine::Vec2 size = OutputSize();
        return screen::Letterbox::Fit(size.x, size.y);
    }

    void ToggleFullscreen();
    bool Fullscreen() const;

private:
    Window(SDL_Window* window, SDL_Renderer* renderer, bool vsync) : window_(window), renderer_(renderer), vsync_(vsync) {}

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool vsync_;
};

}  // namespace sdl
