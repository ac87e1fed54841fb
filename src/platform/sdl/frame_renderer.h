// Draws the engine's draw list with SDL's renderer: pictures tinted, filled from the left and
// turned about their centre, solid rectangles, labels as one textured quad per character from
// the glyph atlas, and the GUI pass on top. Everything is clipped to its command's clip rect
// and to the canvas; what lies outside is culled before it reaches the renderer.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/draw_list.h"
#include "platform/sdl/font_library.h"
#include "platform/screen/letterbox.h"
#include "platform/sdl/picture_cache.h"

namespace sdl {

// What the last Draw() sent to the renderer.
struct FrameStats {
    int pictures = 0, solids = 0, glyphs = 0, guiTextures = 0, culled = 0;
};

class FrameRenderer {
public:
    FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts, engine::LogSink& log,
                  std::size_t pictureBudget = PictureCache::kDefaultBudget);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // A new game: its own picture ids, found in `assets`.
    void Reset(const engine::Assets& assets) { pictures_.Reset(assets); }

    // Draws into the renderer's current target. Scene commands go through `canvas` (canvas
    // units to target pixels), GUI commands through `gui` (the list's screen pixels to target
    // pixels). Pictures used here count as used in the current frame.
    void Draw(const engine::DrawList& list, const screen::Letterbox& canvas, const screen::Letterbox& gui);
    // One on-screen frame: clears, draws with the window's letterbox, lets old pictures go.
    void DrawFrame(const engine::DrawList& list, const screen::Letterbox& window);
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
    struct PageTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
    };

    void DrawCommand(const engine::DrawCommand& cmd, const screen::Letterbox& map, const SDL_FRect& canvasPx);
    // `part`: the share of the whole picture the texture holds (see PictureCache).
    void DrawQuad(SDL_Texture* texture, const engine::DrawCommand& cmd, const SDL_FRect& dst,
                  const SDL_FRect& part = {0, 0, 1, 1});
    void DrawText(const engine::DrawCommand& cmd, const screen::Letterbox& map);
    bool SetClip(const SDL_FRect& clip);
    SDL_Texture* GuiTextureFor(const engine::Texture& texture);
    SDL_Texture* PageTextureFor(int page);
    void DropUnusedGuiTextures();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    PictureCache pictures_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* canvasTarget_ = nullptr;
    std::unordered_map<std::uint64_t, GuiTexture> guiTextures_;
    std::vector<PageTexture> pages_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    FrameStats stats_;
    std::uint64_t frame_ = 0;
};

}  // namespace sdl
