// Draws the engine's draw list with SDL's renderer: pictures tinted, filled from the left and
// turned about their centre, solid rectangles, labels as one textured quad per character from
// the glyph atlas, and the GUI pass on top. Everything is clipped to its command's clip rect
// and to the canvas; what lies outside is culled before it reaches the renderer. On screen the
// last frame is kept, in the window's back buffer where the presenter leaves it as it was
// (KeepFrameInWindow), else in a render target copied to the window: a new frame redraws only
// the rectangles where it differs from the last (everything that reaches them, clipped to
// them). A frame that changes most of the window is drawn straight to it whole, and the next
// frame that changes little fills the kept frame again first.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/draw_list.h"
#include "platform/sdl/font_library.h"
#include "platform/screen/cover.h"
#include "platform/screen/damage.h"
#include "platform/screen/letterbox.h"
#include "platform/sdl/picture_cache.h"

namespace sdl {

// What the last Draw() sent to the renderer.
struct FrameStats {
    int pictures = 0, solids = 0, glyphs = 0, guiTextures = 0, culled = 0;
    int hidden = 0;  // scene commands left out under an opaque one (counted per redrawn rectangle)
    // Output pixels redrawn (the whole output, or the changed rectangles) and the rectangles.
    long pixels = 0;
    int rects = 0;
    // Drawn straight to the window (most of it changed), or into the kept frame again whole
    // because the frame before went straight to the window.
    bool direct = false, refilled = false;
};

class FrameRenderer {
public:
    FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts, engine::LogSink& log,
                  std::size_t pictureBudget = PictureCache::kDefaultBudget);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // A new game: its own picture ids, found in `assets`.
    void Reset(const engine::Assets& assets) {
        pictures_.Reset(assets);
        damage_.Forget();  // the same ids are other pictures now
    }

    // Draws into the renderer's current target. Scene commands go through `canvas` (canvas
    // units to target pixels), GUI commands through `gui` (the list's screen pixels to target
    // pixels). Pictures used here count as used in the current frame. A scene command wholly
    // under an opaque one drawn after it is left out (SetLeaveOutHidden).
    void Draw(const engine::DrawList& list, const screen::Letterbox& canvas, const screen::Letterbox& gui);
    // One on-screen frame with the window's letterbox: redraws what changed since the last one
    // in the kept frame (all of it the first time), copies that to the window, lets old
    // pictures go.
    // With `changesOnly`, only the changed rectangles are copied to the window when the frame
    // did not change whole (for a presenter that shows just those: CopiedRects).
    void DrawFrame(const engine::DrawList& list, const screen::Letterbox& window, bool changesOnly = false);
    // The rectangles the last DrawFrame copied to the window, in output pixels, when it did not
    // copy the whole kept frame (CopiedWhole).
    const std::vector<SDL_Rect>& CopiedRects() const { return copied_; }
    bool CopiedWhole() const { return copiedWhole_; }
    // The kept frame is gone (the renderer lost its targets): the next frame is drawn whole.
    void ForgetFrame() {
        damage_.Forget();
        backIsStale_ = true;
    }
    // For a presenter that shows rectangles of the window's back buffer and leaves the buffer as
    // it was (SubBufferPresent): the back buffer itself keeps the last frame, so a frame drawn
    // with `changesOnly` draws its changes straight into it, with no render target to switch
    // to and back from (on llvmpipe each switch wakes every rasteriser thread) and nothing to
    // copy. Frames drawn without `changesOnly` are drawn whole and swapped.
    void KeepFrameInWindow(bool on) {
        inWindow_ = on;
        backIsStale_ = true;
    }
    bool KeepsFrameInWindow() const { return inWindow_; }
    // Whether frames redraw only what changed (the default) or all of it every time.
    void SetPartialRedraw(bool partial) { partial_ = partial; }
    // Whether a scene command wholly under an opaque one drawn later is left out (the default):
    // it changes no pixel, and its picture is not loaded or kept for it.
    void SetLeaveOutHidden(bool leaveOut) { leaveOutHidden_ = leaveOut; }
    // Draws the list again at the canvas's own size, 1080 x 1920, and saves it as PNG.
    bool SaveCanvasPng(const engine::DrawList& list, const screen::Letterbox& window, const std::string& path, std::string& error);

    const FrameStats& Stats() const { return stats_; }
    PictureCache& Pictures() { return pictures_; }

private:
    struct GuiTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
    };

    // A page of the glyph atlas and how many of its glyphs it holds.
    struct PageTexture {
        SDL_Texture* texture = nullptr;
        std::size_t glyphs = 0;
    };

    void DrawCommand(const engine::DrawCommand& cmd, const screen::Letterbox& map, const SDL_FRect& canvasPx);
    // `part`: the share of the whole picture the texture holds (see PictureCache).
    void DrawQuad(SDL_Texture* texture, const engine::DrawCommand& cmd, const SDL_FRect& dst,
                  const SDL_FRect& part = {0, 0, 1, 1});
    void DrawText(const engine::DrawCommand& cmd, const screen::Letterbox& map);
    // Marks in `hidden_` the scene commands an opaque command drawn after them covers.
    void FindHidden(const std::vector<engine::DrawCommand>& scene, const screen::Letterbox& map);
    // Draw, with the hidden commands of `list` found already (once for all the rectangles of
    // a frame) and left out.
    void DrawFound(const engine::DrawList& list, const screen::Letterbox& canvas, const screen::Letterbox& gui);
    // Whether every pixel a command writes is opaque, for one that may cover (see FindHidden);
    // loads its picture.
    bool Opaque(const engine::DrawCommand& cmd);
    bool SetClip(const SDL_FRect& clip);
    SDL_Texture* GuiTextureFor(const engine::Texture& texture);
    SDL_Texture* PageTextureFor(int page);
    void DropUnusedGuiTextures();
    // Clears `r` (output pixels) of the current target and draws what reaches it there.
    void RedrawArea(const engine::DrawList& list, const screen::Letterbox& window, const engine::Rect& r);
    bool KeepFrameTarget(int width, int height);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    PictureCache pictures_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* canvasTarget_ = nullptr;
    SDL_Texture* frameTarget_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool keptIsStale_ = false;  // the last frame went straight to the window
    bool inWindow_ = false;
    bool backIsStale_ = true;  // the back buffer does not hold the last frame
    int windowWidth_ = 0, windowHeight_ = 0;  // the back buffer's size at the last frame
    // On screen every edge is moved off the pixel centres by a hair: OpenGL turns a render
    // target upside down, so an edge exactly on a centre (an odd canvas unit at half scale)
    // fell on one row in the kept frame and on the next in the window.
    static constexpr float kOnScreenNudge = 1.0f / 64;
    float nudge_ = 0;
    screen::DamageTracker damage_;
    bool partial_ = true;
    bool leaveOutHidden_ = true;
    std::vector<char> hidden_;
    // What the commands being drawn may touch: one changed rectangle, or everything.
    SDL_FRect damageArea_{-1e9f, -1e9f, 2e9f, 2e9f};
    std::unordered_map<std::uint64_t, GuiTexture> guiTextures_;
    std::vector<PageTexture> pages_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    FrameStats stats_;
    std::vector<SDL_Rect> copied_;
    bool copiedWhole_ = true;
    std::uint64_t frame_ = 0;
};

}  // namespace sdl
