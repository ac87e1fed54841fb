#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/linux/own_environment.h"
#include "platform/sdl/window_size.h"

namespace sdl {

namespace {

// Mesa's software OpenGL (llvmpipe, where there is no GPU) starts a rasteriser thread per core
// and wakes every one of them for each batch it draws. This game's frames are small changes of
// a 2D picture: on a 15-core machine that cost the story typing in twice the CPU of two
// threads, at the same frame rate, and a whole room frame takes one thread 6 ms. So unless the
// player set LP_NUM_THREADS, llvmpipe gets a thread per million pixels of the largest the
// window can grow to on this display (the portrait canvas at the display's height), drawing
// on the game's own thread when one is enough. Other drivers do not read the variable.
void SizeSoftwareRasteriser() {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(0, &display) != 0) return;
    const double height = std::min<double>(display.h, display.w * 16.0 / 9.0);
    const double pixels = height * height * 9.0 / 16.0;
    const int threads = std::min(SDL_GetCPUCount(), static_cast<int>(std::ceil(pixels / 1e6)));
    linux_os::SetOwnVariable("LP_NUM_THREADS", std::to_string(threads <= 1 ? 0 : threads));
}

}  // namespace

bool PrepareEnvironment(std::string& error) {
    static bool prepared = false;
    if (prepared) return true;
    // The window's class (X11) and app id (Wayland) are the desktop entry's name, so the desktop
    // groups the window under its icon; a class the player set in the environment wins.
    linux_os::SetOwnVariable("SDL_VIDEO_X11_WMCLASS", ROOMESCAPE_APP_ID);
    linux_os::SetOwnVariable("SDL_VIDEO_WAYLAND_WMCLASS", ROOMESCAPE_APP_ID);
    // Taps come from our own touch handling; SDL's mouse events made from touches would come twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_APP_NAME, "Room Escape");
    // The display's size is known once SDL's video is up (Libraries::Start takes it over).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("could not start SDL: ") + SDL_GetError();
        return false;
    }
    SizeSoftwareRasteriser();  // read as the renderer brings OpenGL up
    prepared = true;
    return true;
}

std::unique_ptr<Libraries> Libraries::Start(std::string& error) {
    if (!PrepareEnvironment(error)) return nullptr;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("could not start SDL: ") + SDL_GetError();
        return nullptr;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("could not start SDL_image for PNG: ") + IMG_GetError();
        SDL_Quit();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("could not start SDL_ttf: ") + TTF_GetError();
        IMG_Quit();
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<Libraries>(new Libraries());
}

Libraries::~Libraries() {
    // The reverse of the starting order, with SDL last because the other two are built on it.
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowSize size{options.width, options.height};
    // An offscreen window is on no real screen (and cannot grow past the size it opened at).
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_Rect usable{};
    if (!(driver && std::string_view(driver) == "offscreen") && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = FitOnScreen(size, usable.w, usable.h);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, flags);
    if (!window) {
        error = std::string("could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    bool vsync = true;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        vsync = false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        error = std::string("could not create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_SetWindowMinimumSize(window, 270, 480);
    return std::unique_ptr<Window>(new Window(window, renderer, vsync));
}

Window::~Window() {
    // The renderer draws into the window, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

engine::Vec2 Window::OutputSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Window::PixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    engine::Vec2 out = OutputSize();
    // Guards the division when the window reports no size. Otherwise a 540 point window with 1080
    // pixels of output gives 2.
    if (w <= 0 || h <= 0) return {1, 1};
    return {out.x / static_cast<float>(w), out.y / static_cast<float>(h)};
}

float Window::PixelsPerUnit() const {
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // A 320 dpi display gives 320 / 160 = 2. Where the density is unknown, the horizontal pixels
    // per point stand in for it.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
        return dpi / 160.0f;
    return PixelsPerPoint().x;
}

double Window::RefreshPeriod() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

// SDL's desktop fullscreen flag includes this bit, so the test also holds for the mode that Open
// and ToggleFullscreen use.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::ToggleFullscreen() { SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP); }

}  // namespace sdl
