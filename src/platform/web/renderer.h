// What the web back end draws with: WebGL2 where the page has it, else Canvas2D. Both keep the
// canvas's last frame (KeptFrame) and redraw only what changed.
#pragma once

#include "engine/assets.h"
#include "engine/draw_list.h"
#include "platform/screen/letterbox.h"
#include "platform/web/kept_frame.h"

namespace web {

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the page cannot draw this way.
    virtual bool Open() = 0;
    virtual void DrawFrame(const engine::DrawList& list, const screen::Letterbox& canvas, const engine::Assets& assets,
                           float outputWidth, float outputHeight) = 0;
    // Whether frames redraw only what changed (the default) or all of it every time.
    void SetPartialRedraw(bool partial) { frame_.SetPartialRedraw(partial); }
    // The kept frame may no longer show the last one (the page was hidden): the next is whole.
    void ForgetFrame() { frame_.Forget(); }

protected:
    explicit Renderer(PageFrameCalls page) : frame_(page) {}

    KeptFrame frame_;
};

}  // namespace web
