// Shows part of a frame on an OpenGL window under X without a whole buffer swap: the changed
// rectangles of the back buffer are copied to the window (GLX_MESA_copy_sub_buffer), so a
// blinking dot costs its dot, not a full-window copy. Null where the renderer is not OpenGL on
// GLX or the extension is missing; the caller then presents whole.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace sdl {

class SubBufferPresent {
public:
    static std::unique_ptr<SubBufferPresent> Open(SDL_Renderer* renderer);

    // Shows these rectangles of the back buffer (output pixels, top-left origin) once the
    // renderer's drawing is done; the rest of the window keeps what it showed.
    void Present(SDL_Renderer* renderer, const std::vector<SDL_Rect>& rects);

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Finish = void (*)();

    SubBufferPresent(CopySubBuffer copy, CurrentDisplay display, CurrentDrawable drawable, Finish flush)
        : copy_(copy), display_(display), drawable_(drawable), flush_(flush) {}

    CopySubBuffer copy_;
    CurrentDisplay display_;
    CurrentDrawable drawable_;
    Finish flush_;
};

}  // namespace sdl
