// Draws the engine's draw list with WebGL2: every command becomes two textured, coloured
// triangles (pictures turned, filled from the left and tinted; solids; one quad per letter from
// the glyph pages), batched by texture and scissored to the command's clip. Pictures are decoded
// by the page when first drawn and freed when not drawn for a while or above the budget.
// The page keeps the last frame (KeptFrame): a new one redraws only the rectangles where its
// draw list differs from the last, every command that reaches them scissored to them.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/web/renderer.h"

namespace web {

class WebGlRenderer : public Renderer {
public:
    // Decoded pictures kept beyond what the frame shows: a room view with its pieces is about
    // 25 MB; going back to a view decodes it again.
    static constexpr double kDefaultBudget = 24.0 * 1024 * 1024;

    WebGlRenderer();
    // False when the page has no WebGL2.
    bool Open() override;
    void DrawFrame(const engine::DrawList& list, const screen::Letterbox& canvas, const engine::Assets& assets,
                   float outputWidth, float outputHeight) override;

private:
    struct Clip {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Clip&) const = default;
    };
    void Command(const engine::DrawCommand& cmd, const screen::Letterbox& map, const engine::Assets& assets);
    void Quad(int texture, const engine::DrawCommand& cmd, const engine::Rect& dst, const Clip& clip);
    void Text(const engine::DrawCommand& cmd, const screen::Letterbox& map, const Clip& clip);
    void Push(int texture, const Clip& clip);
    void Flush();

    std::vector<float> vertices_;
    int batchTexture_ = 0;
    Clip batchClip_;
    engine::Rect canvasPx_;
    // The changed rectangle being redrawn: nothing drawn reaches beyond it.
    engine::Rect area_;
    float outputHeight_ = 0;
};

}  // namespace web
