#include "platform/web/canvas2d_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/texture.h"
#include "engine/ui.h"
#include "platform/screen/damage.h"
#include "platform/web/content_urls.h"

extern "C" {
// canvas2d.js
int re_c2d_open();
void re_c2d_band(int picture, float r, float g, float b);  // picture -1: a solid of that colour
// 1 when the canvas still shows the last frame drawn.
int re_c2d_begin(int width, int height, float glyphScale);
void re_c2d_area(float x, float y, float w, float h);  // cleared to the bands' colour
int re_c2d_picture(int id, const char* url);  // image handle, or 0 while it decodes
int re_c2d_gui_texture(std::uint64_t serial, std::uint64_t version, int width, int height, const std::uint8_t* rgb);
void re_c2d_clip(float x, float y, float w, float h);
// `image` 0 draws a solid rectangle of the tint.
void re_c2d_draw(int image, float x, float y, float w, float h, float radians, float fill, float r, float g, float b, float a);
// 13 floats a letter: page, u0, v0, u1, v1, x0, y0, x1, y1 (pixels), r, g, b, a.
void re_c2d_letters(const float* letters, int count);
void re_c2d_end(double budgetBytes);
}

namespace web {

Canvas2dRenderer::Canvas2dRenderer() : Renderer({re_c2d_band, re_c2d_begin}) {}

bool Canvas2dRenderer::Open() { return re_c2d_open() != 0; }

void Canvas2dRenderer::Text(const engine::DrawCommand& cmd, const screen::Letterbox& map, const engine::Rect& clip) {
    const auto& verts = cmd.text->Vertices();
    const float cx = cmd.dst.x + cmd.dst.w / 2, cy = cmd.dst.y + cmd.dst.h / 2;
    letters_.clear();
    for (size_t q = 0; q + 3 < verts.size(); q += 4) {
        const engine::TextVertex* v = &verts[q];
        // A letter's box on screen and on its page: the effects move and fade letters, they do
        // not shear them.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1, v0 = 1, u1 = 0, v1 = 0;
        for (int k = 0; k < 4; ++k) {
            const engine::Vec2 p = map.ToPixels(engine::Vec2{cx + v[k].x, cy + v[k].y});
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            u0 = std::min(u0, v[k].u), v0 = std::min(v0, v[k].v), u1 = std::max(u1, v[k].u), v1 = std::max(v1, v[k].v);
        }
        if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f || v[0].color.a == 0) continue;  // spaces, folded or faded away
        if (x1 < clip.x || x0 > clip.x + clip.w || y1 < clip.y || y0 > clip.y + clip.h) continue;
        letters_.insert(letters_.end(), {static_cast<float>(v[0].page), u0, v0, u1, v1, x0, y0, x1, y1, v[0].color.r / 255.0f,
                                         v[0].color.g / 255.0f, v[0].color.b / 255.0f, v[0].color.a / 255.0f});
    }
    if (!letters_.empty()) re_c2d_letters(letters_.data(), static_cast<int>(letters_.size() / 13));
}

void Canvas2dRenderer::Command(const engine::DrawCommand& cmd, const screen::Letterbox& map, const engine::Assets& assets) {
    const engine::Rect ownClip = map.ToPixels(cmd.clip).Intersect(canvasPx_);
    if (ownClip.w <= 0 || ownClip.h <= 0) return;
    const engine::Rect dst = map.ToPixels(cmd.dst);
    const bool text = cmd.kind == engine::DrawCommand::Kind::Text;
    // Culled when even the turned picture's box misses the clip.
    if (!text && !screen::TurnedBounds(dst, cmd.rotation).Overlaps(ownClip)) return;
    // A picture on the screen counts as drawn also where the changed rectangle leaves it out:
    // the canvas shows it, so it must stay decoded for the next change that reaches it.
    int image = 0;
    if (cmd.kind == engine::DrawCommand::Kind::Picture) {
        image = re_c2d_picture(cmd.picture.id, ContentUrl(assets.PicturePath(cmd.picture)).c_str());
        if (image == 0) return;  // still decoding
    }
    const engine::Rect clip = ownClip.Intersect(area_);
    if (clip.w <= 0 || clip.h <= 0 || (!text && !screen::TurnedBounds(dst, cmd.rotation).Overlaps(clip))) return;
    switch (cmd.kind) {
        case engine::DrawCommand::Kind::Picture:
        case engine::DrawCommand::Kind::Solid: break;
        case engine::DrawCommand::Kind::Text:
            if (!cmd.text) return;
            re_c2d_clip(clip.x, clip.y, clip.w, clip.h);
            Text(cmd, map, clip);
            return;
        case engine::DrawCommand::Kind::Texture: {
            const engine::Texture* t = cmd.texture;
            if (!t) return;
            image = re_c2d_gui_texture(t->Serial(), t->Version(), t->Width(), t->Height(), t->Rgb().data());
            if (image == 0) return;
            break;
        }
    }
    const float fill = std::clamp(cmd.fill, 0.0f, 1.0f), a = std::clamp(cmd.tint.a, 0.0f, 1.0f);
    if (fill <= 0 || a <= 0) return;
    re_c2d_clip(clip.x, clip.y, clip.w, clip.h);
    // The engine turns counter-clockwise for positive angles; y grows downwards on screen.
    re_c2d_draw(image, dst.x, dst.y, dst.w, dst.h, -cmd.rotation * 3.14159265f / 180.0f, fill, cmd.tint.r, cmd.tint.g,
                cmd.tint.b, a);
}

void Canvas2dRenderer::DrawFrame(const engine::DrawList& list, const screen::Letterbox& canvas, const engine::Assets& assets,
                                 float outputWidth, float outputHeight) {
    canvasPx_ = canvas.CanvasPixels();
    for (const engine::Rect& r : frame_.Begin(list, canvas, outputWidth, outputHeight)) {
        area_ = r;
        re_c2d_area(r.x, r.y, r.w, r.h);
        for (const auto& cmd : list.scene) Command(cmd, canvas, assets);
        // GUI commands are in the output's own pixels already.
        for (const auto& cmd : list.gui) Command(cmd, screen::Letterbox{}, assets);
    }
    re_c2d_end(kDefaultBudget);
}

}  // namespace web
