// Shows part of a frame without a whole buffer swap: on an OpenGL window under X the changed
// rectangles of the back buffer are copied to the window (GLX_MESA_copy_sub_buffer); under
// SDL's software renderer, which draws into the window's own surface, those rectangles of the
// surface are sent to the window. A blinking dot costs its dot, not a full-window copy, and
// the buffer drawn into keeps the frame. Null where neither holds (OpenGL without the
// extension, another renderer); the caller then presents whole.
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
    explicit SubBufferPresent(SDL_Window* window) : window_(window) {}

    SDL_Window* window_ = nullptr;  // the software renderer's: its surface is the frame
    CopySubBuffer copy_ = nullptr;
    CurrentDisplay display_ = nullptr;
    CurrentDrawable drawable_ = nullptr;
    Finish flush_ = nullptr;
};

}  // namespace sdl
