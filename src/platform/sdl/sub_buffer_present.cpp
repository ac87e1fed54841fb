/*
 * Chooses a way to show changed rectangles once, then uses it for each later call. Open decides by
 * renderer name: the software renderer yields an object that holds just the window, OpenGL on X11
 * one that holds just the function pointers, and other renderers null. Present tells the two apart
 * by whether window_ is set. The GLX display and drawable are asked for at each Present, not
 * stored.
 */
#include "platform/sdl/sub_buffer_present.h"

#include <cstring>

namespace sdl {

namespace {

// Whether a space-separated extension list names `name` whole.
bool Names(const char* list, const char* name) {
    const std::size_t n = std::strlen(name);
    // A substring hit is not enough: a longer name that contains this one must not count, so both
    // neighbours are checked. A null list skips the loop.
    for (const char* p = list; p && (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<SubBufferPresent> SubBufferPresent::Open(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return nullptr;
    if (std::strcmp(info.name, "software") == 0) {
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        // Drawing into the window's surface, as it does for a window (not into a texture).
        if (!window || !SDL_GetWindowSurface(window)) return nullptr;
        return std::unique_ptr<SubBufferPresent>(new SubBufferPresent(window));
    }
    if (std::strcmp(info.name, "opengl") != 0) return nullptr;
    if (std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "x11") != 0) return nullptr;
    using QueryExtensions = const char* (*)(void* display, int screen);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    auto flush = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFlush"));
    if (!query || !display || !drawable || !copy || !flush) return nullptr;
    SDL_RenderFlush(renderer);  // makes the renderer's context current
    void* dpy = display();
    // A function pointer alone proves nothing, as GLX may return an address for a function it does
    // not support; the extension list decides.
    if (!dpy || !drawable() || !Names(query(dpy, 0), "GLX_MESA_copy_sub_buffer")) return nullptr;
    return std::unique_ptr<SubBufferPresent>(new SubBufferPresent(copy, display, drawable, flush));
}

void SubBufferPresent::Present(SDL_Renderer* renderer, const std::vector<SDL_Rect>& rects) {
    // SDL queues drawing; without this the copied pixels could lack the latest of it.
    SDL_RenderFlush(renderer);
    if (window_) {
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    // The height turns top-left rows into GL's: with h = 960, a rectangle at y = 100 of height 20
    // starts at 960 - 100 - 20 = 840.
    int h = 0;
    SDL_GetRendererOutputSize(renderer, nullptr, &h);
    void* dpy = display_();
    const unsigned long target = drawable_();
    flush_();
    // GL counts rows from the bottom.
    for (const SDL_Rect& r : rects) copy_(dpy, target, r.x, h - r.y - r.h, r.w, r.h);
}

}  // namespace sdl
