/*
 * Opens each frame on the page, bands first, then turns the draw list into the rectangles to
 * redraw.
 */
#include "platform/web/kept_frame.h"

#include "platform/web/backdrop.h"

namespace web {

const std::vector<engine::Rect>& KeptFrame::Begin(const engine::DrawList& list, const screen::Letterbox& canvas,
                                                  float outputWidth, float outputHeight) {
    // The bands first: the page compares them with the kept frame's when it starts.
    if (const engine::DrawCommand* back = Backdrop(list)) {
        const bool picture = back->kind == engine::DrawCommand::Kind::Picture;
        page_.band(picture ? static_cast<int>(back->picture.id) : -1, back->tint.r, back->tint.g, back->tint.b);
    } else {
        page_.band(-1, 0, 0, 0);
    }
    // The page's begin stands first so that it runs even with partial redraw off. A 0 from it
    // drops the remembered frame, which makes the next comparison cover everything.
    if (!page_.begin(static_cast<int>(outputWidth), static_cast<int>(outputHeight), canvas.scale) || !partial_)
        damage_.Forget();
    return damage_.Changes(list, {outputWidth, outputHeight}, canvas, screen::Letterbox{});
}

}  // namespace web
