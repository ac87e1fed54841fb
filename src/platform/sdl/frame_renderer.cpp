#include "platform/sdl/frame_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/texture.h"
#include "engine/ui.h"

namespace sdl {

namespace {

SDL_FRect ToSdl(const engine::Rect& r) { return {r.x, r.y, r.w, r.h}; }
engine::Rect FromSdl(const SDL_FRect& r) { return {r.x, r.y, r.w, r.h}; }
constexpr SDL_FRect kEverywhere{-1e9f, -1e9f, 2e9f, 2e9f};

// Rectangles that do not meet give a size of 0, not a negative one: x 0 to 10 against x 20 to 25
// yields x0 = 20, x1 = 10 and width 0.
SDL_FRect Intersect(const SDL_FRect& a, const SDL_FRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5,
// cut to 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts, engine::LogSink& log, std::size_t pictureBudget)
    : renderer_(renderer), fonts_(fonts), pictures_(renderer, log, pictureBudget) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    Uint32 pixel = 0xFFFFFFFF;
    if (white_) {
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    // Filled rectangles take their blending from the renderer, not from a texture; without this a
    // half-transparent solid would cover what lies under it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

FrameRenderer::~FrameRenderer() {
    for (auto& [serial, t] : guiTextures_) SDL_DestroyTexture(t.texture);
    for (auto& p : pages_) SDL_DestroyTexture(p.texture);
    if (canvasTarget_) SDL_DestroyTexture(canvasTarget_);
    if (frameTarget_) SDL_DestroyTexture(frameTarget_);
    if (white_) SDL_DestroyTexture(white_);
}

bool FrameRenderer::SetClip(const SDL_FRect& clip) {
    // Whole pixels that the clip touches; an empty clip draws nothing.
    int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    int x1 = static_cast<int>(std::ceil(clip.x + clip.w)), y1 = static_cast<int>(std::ceil(clip.y + clip.h));
    // The renderer keeps its former clip in this case, so the caller must not draw.
    if (x1 <= x0 || y1 <= y0) return false;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
    return true;
}

void FrameRenderer::DrawQuad(SDL_Texture* texture, const engine::DrawCommand& cmd, const SDL_FRect& dst,
                             const SDL_FRect& part) {
    const float fill = std::clamp(cmd.fill, 0.0f, 1.0f);
    if (fill <= 0 || !texture) return;
    // What shows of the whole picture runs from its left edge to `fill`; the texture holds only
    // `part` of it.
    const float right = std::min(fill, part.x + part.w);
    if (right <= part.x) return;
    int tw = 1, th = 1;
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, &tw, &th);
    const float shown = (right - part.x) / part.w;
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * shown))), th};
    SDL_FRect area{dst.x + part.x * dst.w + nudge_, dst.y + part.y * dst.h + nudge_, (right - part.x) * dst.w, part.h * dst.h};
    if (cmd.rotation == 0 && texture == white_) {
        // An upright solid is a filled rectangle: the software renderer would otherwise stretch
        // a texel over the whole area.
        SDL_SetRenderDrawColor(renderer_, Byte(cmd.tint.r), Byte(cmd.tint.g), Byte(cmd.tint.b), Byte(cmd.tint.a));
        // An opaque one is written, not blended (a backdrop covers the whole window).
        const bool opaque = Byte(cmd.tint.a) == 255;
        if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &area);
        if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_SetTextureColorMod(texture, Byte(cmd.tint.r), Byte(cmd.tint.g), Byte(cmd.tint.b));
    SDL_SetTextureAlphaMod(texture, Byte(cmd.tint.a));
    // A picture without alpha is copied, not blended, unless its tint fades it: blending a
    // whole view costs the software renderer twice the copy.
    const bool opaque = !SDL_ISPIXELFORMAT_ALPHA(format) && Byte(cmd.tint.a) == 255;
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (cmd.rotation == 0) {
        SDL_RenderCopyF(renderer_, texture, &src, &area);  // the plain copy is the fast path
        return;
    }
    // The whole picture's centre, even when only part of it shows.
    SDL_FPoint centre{dst.w / 2 - (area.x - dst.x), dst.h / 2 - (area.y - dst.y)};
    // The engine turns counter-clockwise for positive angles; SDL turns clockwise.
    SDL_RenderCopyExF(renderer_, texture, &src, &area, -cmd.rotation, &centre, SDL_FLIP_NONE);
}

SDL_Texture* FrameRenderer::GuiTextureFor(const engine::Texture& texture) {
    // A first request inserts an empty entry; if the texture cannot be created, the entry stays
    // null and the next draw tries again.
    GuiTexture& t = guiTextures_[texture.Serial()];
    if (!t.texture) {
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height());
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        t.version = texture.Version() + 1;  // forces the first upload
    }
    if (t.version != texture.Version()) {
        SDL_UpdateTexture(t.texture, nullptr, texture.Rgb().data(), texture.Width() * 3);
        t.version = texture.Version();
    }
    t.lastFrame = frame_;
    return t.texture;
}

void FrameRenderer::DropUnusedGuiTextures() {
    // A texture the game stopped drawing for a few seconds is most likely gone.
    for (auto it = guiTextures_.begin(); it != guiTextures_.end();) {
        // lastFrame is at most frame_, so the unsigned difference cannot wrap. With a sweep every
        // 60 frames, a texture goes 301 to 360 frames after its last use.
        if (frame_ - it->second.lastFrame > 300) {
            SDL_DestroyTexture(it->second.texture);
            it = guiTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* FrameRenderer::PageTextureFor(int page) {
    if (page < 0 || page >= fonts_.PageCount()) return nullptr;
    if (pages_.size() < static_cast<size_t>(fonts_.PageCount())) pages_.resize(static_cast<size_t>(fonts_.PageCount()));
    PageTexture& p = pages_[static_cast<size_t>(page)];
    SDL_Texture*& texture = p.texture;
    if (!texture) {
        const int size = FontLibrary::kPageSize;
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // A new texture's pixels are undefined: transparent first, a band at a time.
        const int rows = 64;
        std::vector<Uint32> clear(static_cast<size_t>(size) * rows, 0);
        for (int y = 0; y < size; y += rows) {
            const SDL_Rect band{0, y, size, std::min(rows, size - y)};
            SDL_UpdateTexture(texture, &band, clear.data(), size * 4);
        }
    }
    // Only the glyphs added since: the story typing in adds a letter's glyph, not a page.
    p.glyphs = fonts_.CopyGlyphs(page, p.glyphs, [&](const SDL_Surface& glyph, const SDL_Rect& at) {
        SDL_UpdateTexture(texture, &at, glyph.pixels, glyph.pitch);
    });
    return texture;
}

void FrameRenderer::DrawText(const engine::DrawCommand& cmd, const screen::Letterbox& map) {
    const auto& verts = cmd.text->Vertices();
    const size_t quads = verts.size() / 4;
    const float cx = cmd.dst.x + cmd.dst.w / 2, cy = cmd.dst.y + cmd.dst.h / 2;
    for (int page = 0; page < fonts_.PageCount(); ++page) {
        vertices_.clear();
        indices_.clear();
        for (size_t q = 0; q < quads; ++q) {
            const engine::TextVertex* v = &verts[q * 4];
            if (v[0].page != page) continue;
            // Spaces, line breaks and characters an effect folded away have no area: nothing shows.
            float area = 0;
            for (int k = 0; k < 4; ++k) {
                const auto& a = v[k];
                const auto& b = v[(k + 1) % 4];
                area += a.x * b.y - b.x * a.y;
            }
            if (std::fabs(area) < 1e-3f) continue;
            const int base = static_cast<int>(vertices_.size());
            for (int k = 0; k < 4; ++k) {
                engine::Vec2 p = map.ToPixels(engine::Vec2{cx + v[k].x, cy + v[k].y});
                vertices_.push_back({{p.x + nudge_, p.y + nudge_}, {v[k].color.r, v[k].color.g, v[k].color.b, v[k].color.a}, {v[k].u, v[k].v}});
            }
            for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
            ++stats_.glyphs;
        }
        if (vertices_.empty()) continue;
        SDL_RenderGeometry(renderer_, PageTextureFor(page), vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
}

void FrameRenderer::DrawCommand(const engine::DrawCommand& cmd, const screen::Letterbox& map, const SDL_FRect& canvasPx) {
    const SDL_FRect onCanvas = Intersect(ToSdl(map.ToPixels(cmd.clip)), canvasPx);
    SDL_FRect clip = Intersect(onCanvas, damageArea_);
    SDL_FRect dst = ToSdl(map.ToPixels(cmd.dst));
    if (cmd.kind != engine::DrawCommand::Kind::Text) {
        const SDL_FRect reach = Intersect(ToSdl(screen::TurnedBounds(FromSdl(dst), cmd.rotation)), onCanvas);
        if (reach.w <= 0 || reach.h <= 0) {
            ++stats_.culled;
            return;
        }
        if (const SDL_FRect here = Intersect(reach, damageArea_); here.w <= 0 || here.h <= 0) {
            // On screen, only not where this frame redraws: what the kept frame shows of it is
            // still in use.
            if (cmd.kind == engine::DrawCommand::Kind::Picture) pictures_.Touch(cmd.picture);
            ++stats_.culled;
            return;
        }
    }
    if (!SetClip(clip)) {
        ++stats_.culled;
        return;
    }
    switch (cmd.kind) {
        case engine::DrawCommand::Kind::Picture:
            SDL_FRect part;
            if (SDL_Texture* t = pictures_.Get(cmd.picture, &part)) {
                DrawQuad(t, cmd, dst, part);
                ++stats_.pictures;
            }
            break;
        case engine::DrawCommand::Kind::Solid:
            DrawQuad(white_, cmd, dst);
            ++stats_.solids;
            break;
        case engine::DrawCommand::Kind::Text:
            if (cmd.text) DrawText(cmd, map);
            break;
        case engine::DrawCommand::Kind::Texture:
            if (cmd.texture) {
                DrawQuad(GuiTextureFor(*cmd.texture), cmd, dst);
                ++stats_.guiTextures;
            }
            break;
    }
}

namespace {

// An upright command drawn whole and untinted by alpha: opaque when it is a solid, or a picture
// without alpha.
bool MayCover(const engine::DrawCommand& c) {
    using Kind = engine::DrawCommand::Kind;
    return (c.kind == Kind::Picture || c.kind == Kind::Solid) && Byte(c.tint.a) == 255 && c.fill >= 1 && c.rotation == 0;
}

}  // namespace

bool FrameRenderer::Opaque(const engine::DrawCommand& cmd) {
    if (cmd.kind == engine::DrawCommand::Kind::Solid) return true;
    SDL_FRect part;
    SDL_Texture* texture = pictures_.Get(cmd.picture, &part);
    Uint32 format = 0;
    return texture && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 && !SDL_ISPIXELFORMAT_ALPHA(format) &&
           part.x == 0 && part.y == 0 && part.w == 1 && part.h == 1;
}

void FrameRenderer::FindHidden(const std::vector<engine::DrawCommand>& scene, const screen::Letterbox& map) {
    hidden_.assign(scene.size(), 0);
    if (!leaveOutHidden_) return;
    auto placed = [&](const engine::DrawCommand& c) {
        engine::Rect area = map.ToPixels(c.dst);
        area.x += nudge_;  // as DrawQuad places it
        area.y += nudge_;
        return area;
    };
    auto clipped = [&](const engine::DrawCommand& c, const screen::PixelBox& box) {
        return box.Within(screen::ClipPixels(map.ToPixels(c.clip)));
    };
    auto mayWrite = [&](const engine::DrawCommand& c) {
        if (c.rotation == 0) return clipped(c, screen::MayWrite(placed(c)));
        const screen::PixelBox box = screen::MayWrite(screen::TurnedBounds(placed(c), c.rotation));
        return clipped(c, {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1});  // a turned edge rasters on its own
    };
    auto hides = [&](size_t j, const screen::PixelBox& cover) {
        return !hidden_[j] && scene[j].kind != engine::DrawCommand::Kind::Text && mayWrite(scene[j]).In(cover);
    };
    for (size_t i = scene.size(); i-- > 1;) {
        if (hidden_[i] || !MayCover(scene[i])) continue;
        const screen::PixelBox cover = clipped(scene[i], screen::SurelyWritten(placed(scene[i])));
        if (cover.Empty()) continue;
        // Only a cover that hides something is asked whether it is opaque (its picture loads).
        bool any = false;
        for (size_t j = 0; j < i && !any; ++j) any = hides(j, cover);
        if (!any || !Opaque(scene[i])) continue;
        for (size_t j = 0; j < i; ++j)
            if (hides(j, cover)) hidden_[j] = 1;
    }
}

void FrameRenderer::Draw(const engine::DrawList& list, const screen::Letterbox& canvas, const screen::Letterbox& gui) {
    FindHidden(list.scene, canvas);
    DrawFound(list, canvas, gui);
}

void FrameRenderer::DrawFound(const engine::DrawList& list, const screen::Letterbox& canvas, const screen::Letterbox& gui) {
    const SDL_FRect canvasPx = ToSdl(canvas.CanvasPixels());
    for (size_t i = 0; i < list.scene.size(); ++i) {
        if (hidden_[i]) {
            ++stats_.hidden;
            continue;
        }
        DrawCommand(list.scene[i], canvas, canvasPx);
    }
    for (const auto& cmd : list.gui) DrawCommand(cmd, gui, canvasPx);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool FrameRenderer::KeepFrameTarget(int width, int height) {
    if (frameTarget_ && width == frameWidth_ && height == frameHeight_) return true;
    if (frameTarget_) SDL_DestroyTexture(frameTarget_);
    frameTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    frameWidth_ = width;
    frameHeight_ = height;
    keptIsStale_ = true;  // filled whole before it serves
    if (!frameTarget_) return false;
    SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frameTarget_, SDL_ScaleModeNearest);  // copied pixel for pixel
    return true;
}

namespace {

// A frame that redraws most of the window is drawn straight to it: through the kept frame it
// would cost a whole-window copy more (on llvmpipe as much again as the drawing).
bool CoversMostOf(const std::vector<engine::Rect>& rects, int w, int h) {
    double area = 0;
    for (const engine::Rect& r : rects) area += static_cast<double>(r.w) * r.h;
    return area * 4 >= static_cast<double>(w) * h * 3;
}

}  // namespace

void FrameRenderer::RedrawArea(const engine::DrawList& list, const screen::Letterbox& window, const engine::Rect& r) {
    damageArea_ = ToSdl(r);
    const SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (area.x <= 0 && area.y <= 0 && area.x + area.w >= w && area.y + area.h >= h) {
        // All of it: a clear costs far less than a filled rectangle (on llvmpipe, no shading).
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    } else {
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    DrawFound(list, window, screen::Letterbox{});
    stats_.pixels += static_cast<long>(area.w) * area.h;
    ++stats_.rects;
    damageArea_ = kEverywhere;
}

void FrameRenderer::DrawFrame(const engine::DrawList& list, const screen::Letterbox& window, bool changesOnly) {
    ++frame_;
    stats_ = {};
    pictures_.NextFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // In the window, the back buffer keeps the last frame unless the window changed size or
    // the last present swapped it away.
    const bool inWindow = inWindow_ && changesOnly;
    const bool keepable = w > 0 && h > 0 && partial_ && (!inWindow || (w == windowWidth_ && h == windowHeight_));
    if (!keepable) damage_.Forget();
    const std::vector<engine::Rect>& changed =
        damage_.Changes(list, {static_cast<float>(w), static_cast<float>(h)}, window, screen::Letterbox{});
    const engine::Rect everything{0, 0, static_cast<float>(w), static_cast<float>(h)};
    nudge_ = kOnScreenNudge;
    FindHidden(list.scene, window);  // once for every rectangle redrawn
    copied_.clear();
    copiedWhole_ = true;
    if (inWindow_) {
        windowWidth_ = w;
        windowHeight_ = h;
    }
    if (inWindow && !CoversMostOf(changed, w, h)) {
        if (backIsStale_ || !keepable) {
            // What the window shows is the last frame; the back buffer behind it is not.
            stats_.refilled = true;
            RedrawArea(list, window, everything);
        } else {
            for (const engine::Rect& r : changed) RedrawArea(list, window, r);
        }
        backIsStale_ = false;
        copiedWhole_ = false;
        for (const engine::Rect& r : changed)
            copied_.push_back({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)});
    } else if (inWindow_) {
        // Swapped whole: the back buffer holds nothing known after that.
        stats_.direct = true;
        backIsStale_ = true;
        RedrawArea(list, window, everything);
    } else if (!keepable || CoversMostOf(changed, w, h) || !KeepFrameTarget(w, h)) {
        // (The kept frame is made when a frame first changes in part: until then, a start
        // that only fades or a window whose frames all change whole, it would hold 4 bytes a
        // pixel of nothing.)
        // Straight to the window, all of it; the kept frame no longer holds the last frame.
        stats_.direct = true;
        keptIsStale_ = true;
        RedrawArea(list, window, everything);
    } else {
        SDL_SetRenderTarget(renderer_, frameTarget_);
        if (keptIsStale_) {
            // The last frame went straight to the window: the kept one is filled again whole.
            stats_.refilled = true;
            RedrawArea(list, window, everything);
        } else {
            for (const engine::Rect& r : changed) RedrawArea(list, window, r);
            copiedWhole_ = !changesOnly;
        }
        keptIsStale_ = false;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (copiedWhole_) {
            SDL_RenderCopy(renderer_, frameTarget_, nullptr, nullptr);
        } else {
            for (const engine::Rect& r : changed) {
                const SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
                SDL_RenderCopy(renderer_, frameTarget_, &area, &area);
                copied_.push_back(area);
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    nudge_ = 0;
    pictures_.Trim();
    if (frame_ % 60 == 0) DropUnusedGuiTextures();
}

bool FrameRenderer::SaveCanvasPng(const engine::DrawList& list, const screen::Letterbox& window, const std::string& path,
                                  std::string& error) {
    const int w = static_cast<int>(engine::kCanvasWidth), h = static_cast<int>(engine::kCanvasHeight);
    if (!canvasTarget_)
        canvasTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!canvasTarget_) {
        error = std::string("could not make a canvas-sized render target: ") + SDL_GetError();
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvasTarget_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // GUI commands are in window pixels: take them back to the canvas first.
    screen::Letterbox gui{1 / window.scale, -window.offsetX / window.scale, -window.offsetY / window.scale};
    // With a window scale of 0.5 and offsetX of 100, `gui` has scale 2 and offset -200: window x
    // 600 lands on canvas x 600 * 2 - 200 = 1000.
    Draw(list, screen::Letterbox{}, gui);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Reads from the current target, so this must come before the previous one is restored.
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    if (!ok) {
        error = std::string("could not read the frame back: ") + SDL_GetError();
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        error = "could not write " + path + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace sdl
