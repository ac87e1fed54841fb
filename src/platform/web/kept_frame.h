// The frame a browser canvas keeps between animation frames, as both renderers draw over it:
// each frame sets the letterbox bands from the scene's backdrop, starts on the page and gets the
// rectangles to draw again. Those are all of the output when the page says the canvas no longer
// shows the last frame (kept_frame.js has the page's reasons), after Forget, or with partial
// redraw off; else where the draw list differs from the last.
//
//   web::KeptFrame frame_{{re_gl_band, re_gl_begin}};   (web::Renderer holds one for each renderer)
//   for (const engine::Rect& r : frame_.Begin(list, canvas, width, height)) clear r, draw what reaches it;
//   re_gl_end(budget);
#pragma once

#include <vector>

#include "engine/draw_list.h"
#include "platform/screen/damage.h"
#include "platform/screen/letterbox.h"

namespace web {

// One renderer's side of it on the page (webgl.js, canvas2d.js).
struct PageFrameCalls {
    // The bands' colour: `picture`'s edge colour times (r, g, b), or (r, g, b) itself when
    // `picture` is negative.
    void (*band)(int picture, float r, float g, float b);
    // Starts a frame at `glyphScale` device pixels per canvas unit: 1 when the canvas still
    // shows the last frame drawn.
    int (*begin)(int width, int height, float glyphScale);
};

class KeptFrame {
public:
    explicit KeptFrame(PageFrameCalls page) : page_(page) {}

    // The rectangles of `list` to draw again, in output pixels. The label commands' texts must
    // be alive until the next Begin.
    const std::vector<engine::Rect>& Begin(const engine::DrawList& list, const screen::Letterbox& canvas,
                                           float outputWidth, float outputHeight);
    // The canvas may no longer show the last frame (the page was hidden): the next is whole.
    void Forget() { damage_.Forget(); }
    // Whether frames redraw only what changed (the default) or all of it every time.
    void SetPartialRedraw(bool partial) { partial_ = partial; }

private:
    PageFrameCalls page_;
    screen::DamageTracker damage_;
    bool partial_ = true;
};

}  // namespace web
