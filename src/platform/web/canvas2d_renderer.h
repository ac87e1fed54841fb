// Draws the engine's draw list with the page's Canvas2D where the browser has no WebGL2: the
// same commands as the WebGL renderer (pictures turned, filled from the left and tinted;
// solids; letters from the glyph pages; GUI textures), each clipped to its command's clip.
// Slower than WebGL, but the whole game shows. Pictures are decoded by the page when first
// drawn and let go when not drawn for a while or above the budget (canvas2d.js). The canvas
// keeps its pixels (KeptFrame): a new frame redraws only the rectangles where its draw list
// differs from the last, every command that reaches them clipped to them.
#pragma once

#include <vector>

#include "platform/web/renderer.h"

namespace web {

class Canvas2dRenderer : public Renderer {
public:
    static constexpr double kDefaultBudget = 24.0 * 1024 * 1024;

    Canvas2dRenderer();
    // False when the page cannot draw in 2D either.
    bool Open() override;
    void DrawFrame(const engine::DrawList& list, const screen::Letterbox& canvas, const engine::Assets& assets,
                   float outputWidth, float outputHeight) override;

private:
    void Command(const engine::DrawCommand& cmd, const screen::Letterbox& map, const engine::Assets& assets);
    void Text(const engine::DrawCommand& cmd, const screen::Letterbox& map, const engine::Rect& clip);

    engine::Rect canvasPx_;
    engine::Rect area_;  // the changed rectangle being redrawn
    std::vector<float> letters_;
};

}  // namespace web
