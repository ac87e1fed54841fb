#include "platform/web/webgl_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "platform/screen/damage.h"
#include "platform/web/content_urls.h"
#include "platform/web/web_calls.h"

namespace web {

namespace {

// Whether a picture's turned box misses `clip`.
bool Misses(const engine::DrawCommand& cmd, const engine::Rect& dst, const engine::Rect& clip) {
    return !screen::TurnedBounds(dst, cmd.rotation).Overlaps(clip);
}

}  // namespace

WebGlRenderer::WebGlRenderer() : Renderer({re_gl_band, re_gl_begin}) {}

bool WebGlRenderer::Open() { return re_gl_open() != 0; }

// Must come before the vertices it is for: those already gathered are drawn with the old texture
// and clip.
void WebGlRenderer::Push(int texture, const Clip& clip) {
    if (texture != batchTexture_ || !(clip == batchClip_)) {
        Flush();
        batchTexture_ = texture;
        batchClip_ = clip;
    }
}

void WebGlRenderer::Flush() {
    // With an output 1080 high, a clip at y 100 and 200 high starts at row 1080 - 100 - 200 = 780
    // from the bottom.
    if (!vertices_.empty() && batchTexture_ != 0) {
        // WebGL's scissor counts rows from the bottom.
        re_gl_draw(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size() / 8), batchClip_.x,
                   static_cast<int>(outputHeight_) - batchClip_.y - batchClip_.h, batchClip_.w, batchClip_.h);
    }
    vertices_.clear();
}

void WebGlRenderer::Quad(int texture, const engine::DrawCommand& cmd, const engine::Rect& dst, const Clip& clip) {
    const float fill = std::clamp(cmd.fill, 0.0f, 1.0f);
    // Texture 0 means the picture is still decoding, so it is left out of this frame.
    if (fill <= 0 || texture == 0) return;
    Push(texture, clip);
    // What shows runs from the left edge to `fill`, turned about the whole picture's centre.
    const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    // The engine turns counter-clockwise for positive angles; y grows downwards on screen.
    const float rad = -cmd.rotation * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // A picture at x 100, 200 wide and filled to 0.25, ends at x 150 with u 0.25, so it is cut off
    // rather than squeezed; it still turns about x 200.
    const float xs[2] = {dst.x, dst.x + dst.w * fill}, ys[2] = {dst.y, dst.y + dst.h};
    const float us[2] = {0, fill}, vs[2] = {0, 1};
    const float a = std::clamp(cmd.tint.a, 0.0f, 1.0f);
    // Premultiplied: the tint's colour is scaled by its alpha.
    const float r = cmd.tint.r * a, g = cmd.tint.g * a, b = cmd.tint.b * a;
    // Corners run clockwise on screen from the top left; the two triangles share the diagonal from
    // 0 to 2.
    for (int corner : {0, 1, 2, 0, 2, 3}) {
        const int i = (corner == 1 || corner == 2) ? 1 : 0, j = corner >= 2 ? 1 : 0;
        const float dx = xs[i] - cx, dy = ys[j] - cy;
        vertices_.insert(vertices_.end(), {cx + dx * c - dy * s, cy + dx * s + dy * c, us[i], vs[j], r, g, b, a});
    }
}

void WebGlRenderer::Text(const engine::DrawCommand& cmd, const screen::Letterbox& map, const Clip& clip) {
    const auto& verts = cmd.text->Vertices();
    const float cx = cmd.dst.x + cmd.dst.w / 2, cy = cmd.dst.y + cmd.dst.h / 2;
    engine::Vec2 p[4];
    for (size_t q = 0; q + 3 < verts.size(); q += 4) {
        const engine::TextVertex* v = &verts[q];
        float area = 0;  // spaces and folded-away letters have none: nothing shows
        for (int k = 0; k < 4; ++k) area += v[k].x * v[(k + 1) % 4].y - v[(k + 1) % 4].x * v[k].y;
        if (std::fabs(area) < 1e-3f) continue;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int k = 0; k < 4; ++k) {
            p[k] = map.ToPixels(engine::Vec2{cx + v[k].x, cy + v[k].y});
            x0 = std::min(x0, p[k].x), y0 = std::min(y0, p[k].y), x1 = std::max(x1, p[k].x), y1 = std::max(y1, p[k].y);
        }
        // Letters outside the clip (most of a long text when one letter changed) cost nothing.
        if (x1 < clip.x || x0 > clip.x + clip.w || y1 < clip.y || y0 > clip.y + clip.h) continue;
        Push(re_gl_page(v[0].page), clip);
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const float a = v[k].color.a / 255.0f;
            vertices_.insert(vertices_.end(), {p[k].x, p[k].y, v[k].u, v[k].v, v[k].color.r / 255.0f * a,
                                               v[k].color.g / 255.0f * a, v[k].color.b / 255.0f * a, a});
        }
    }
}

void WebGlRenderer::Command(const engine::DrawCommand& cmd, const screen::Letterbox& map, const engine::Assets& assets) {
    const engine::Rect ownClip = map.ToPixels(cmd.clip).Intersect(canvasPx_);
    if (ownClip.w <= 0 || ownClip.h <= 0) return;
    const engine::Rect dst = map.ToPixels(cmd.dst);
    const bool text = cmd.kind == engine::DrawCommand::Kind::Text;
    if (!text && Misses(cmd, dst, ownClip)) return;
    // A picture on the screen counts as drawn also where the changed rectangle leaves it out:
    // the kept frame shows it, so it must stay decoded for the next change that reaches it.
    int picture = 0;
    if (cmd.kind == engine::DrawCommand::Kind::Picture)
        picture = re_gl_picture(cmd.picture.id, ContentUrl(assets.PicturePath(cmd.picture)).c_str());
    const engine::Rect clipPx = ownClip.Intersect(area_);
    Clip clip{static_cast<int>(std::floor(clipPx.x)), static_cast<int>(std::floor(clipPx.y)), 0, 0};
    clip.w = static_cast<int>(std::ceil(clipPx.x + clipPx.w)) - clip.x;
    clip.h = static_cast<int>(std::ceil(clipPx.y + clipPx.h)) - clip.y;
    if (clip.w <= 0 || clip.h <= 0 || (!text && Misses(cmd, dst, clipPx))) return;
    switch (cmd.kind) {
        case engine::DrawCommand::Kind::Picture: Quad(picture, cmd, dst, clip); break;
        case engine::DrawCommand::Kind::Solid: Quad(re_gl_white(), cmd, dst, clip); break;
        case engine::DrawCommand::Kind::Text:
            if (cmd.text) Text(cmd, map, clip);
            break;
        case engine::DrawCommand::Kind::Texture:
            if (const engine::Texture* t = cmd.texture)
                Quad(re_gl_gui_texture(t->Serial(), t->Version(), t->Width(), t->Height(), t->Rgb().data()), cmd, dst, clip);
            break;
    }
}

void WebGlRenderer::DrawFrame(const engine::DrawList& list, const screen::Letterbox& canvas, const engine::Assets& assets,
                              float outputWidth, float outputHeight) {
    outputHeight_ = outputHeight;
    canvasPx_ = canvas.CanvasPixels();
    for (const engine::Rect& r : frame_.Begin(list, canvas, outputWidth, outputHeight)) {
        area_ = r;
        re_gl_area(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h));
        batchTexture_ = 0;
        for (const auto& cmd : list.scene) Command(cmd, canvas, assets);
        // GUI commands are in the output's own pixels already.
        for (const auto& cmd : list.gui) Command(cmd, screen::Letterbox{}, assets);
        Flush();
    }
    re_gl_end(kDefaultBudget);
}

}  // namespace web
