/*
 * Sets up SDL and a window, turns a scene's pieces into a list of placed copies, and draws that
 * list. An Sdl must be alive before a Screen is made and outlast it. The Screen's renderer and
 * canvas box feed PlaceView, which loads textures and fixes output-pixel rectangles once.
 * DrawFrame can then repeat the list without touching files, but a changed output size needs a new
 * PlaceView call.
 */
#include "bare/bare_drawing.h"

#include <SDL_image.h>

#include <algorithm>

namespace bare {

namespace {
constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
}

Sdl::Sdl() {
    // The game's filtering: pictures drawn at half their size are smoothed, not sampled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
    // IMG_Init returns the formats it has ready, so the PNG bit is tested. SDL is shut down here
    // because the destructor does nothing while ok_ is false.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        SDL_Quit();
        return;
    }
    ok_ = true;
}

Sdl::~Sdl() {
    if (!ok_) return;
    IMG_Quit();
    SDL_Quit();
}

Screen::Screen(int width, int height) {
    window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
}

Screen::~Screen() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

SDL_FRect Screen::CanvasBox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The smaller ratio lets the whole canvas fit. A 1000 x 960 output gives min(0.926, 0.5) =
    // 0.5, so a 540 x 960 box starting at x = 230, y = 0.
    float scale = std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    float cw = kCanvasWidth * scale, ch = kCanvasHeight * scale;
    return {(static_cast<float>(w) - cw) / 2, (static_cast<float>(h) - ch) / 2, cw, ch};
}

SDL_Texture* LoadPicture(SDL_Renderer* renderer, const std::string& path) {
    return IMG_LoadTexture(renderer, path.c_str());
}

void DrawFrame(SDL_Renderer* renderer, const std::vector<Placed>& placed) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Placed& p : placed) {
        const SDL_FRect& dst = p.dst;
        if (p.texture) {
            // Colour and alpha mods stay on the texture, and several entries may share one, so
            // both are set before each copy.
            SDL_SetTextureColorMod(p.texture, p.color.r, p.color.g, p.color.b);
            SDL_SetTextureAlphaMod(p.texture, p.color.a);
            if (p.angle == 0)
                SDL_RenderCopyF(renderer, p.texture, nullptr, &dst);
            else
                SDL_RenderCopyExF(renderer, p.texture, nullptr, &dst, p.angle, nullptr, SDL_FLIP_NONE);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, p.color.r, p.color.g, p.color.b, p.color.a);
            SDL_RenderFillRectF(renderer, &dst);
        }
    }
    SDL_RenderPresent(renderer);
}

// Frees through the owning containers, since placed may repeat a pointer. Must run before the
// renderer is destroyed, which frees its textures itself.
View::~View() {
    for (auto& [path, t] : pictures)
        if (t) SDL_DestroyTexture(t);
    for (SDL_Texture* t : labels) SDL_DestroyTexture(t);
}

View PlaceView(SDL_Renderer* renderer, const std::string& content, const std::vector<bench::ViewPiece>& pieces,
               const SDL_FRect& canvas, ViewLook look) {
    View view;
    const float scale = canvas.w / kCanvasWidth;
    for (const auto& piece : pieces) {
        const SDL_FRect dst{canvas.x + piece.x * scale, canvas.y + piece.y * scale, piece.w * scale, piece.h * scale};
        const SDL_Color colour{piece.r, piece.g, piece.b, piece.a};
        switch (piece.kind) {
            case bench::ViewPiece::Kind::Picture: {
                SDL_Texture*& t = view.pictures[piece.picture];
                // A new key starts as null and is loaded here; later pieces reuse the texture. A
                // failed load stays null and is tried again at the next piece naming it.
                if (!t) t = LoadPicture(renderer, content + "/" + piece.picture);
                if (t) view.placed.push_back({t, dst, 0, look.tintPictures ? colour : SDL_Color{255, 255, 255, 255}});
                break;
            }
            case bench::ViewPiece::Kind::Solid:
                view.placed.push_back({nullptr, dst, 0, colour});
                break;
            case bench::ViewPiece::Kind::Label: {
                if (!look.blankLabels) break;
                // A label under one pixel still gets a 1 x 1 texture, as SDL refuses a zero size.
                const int w = std::max(1, static_cast<int>(dst.w)), h = std::max(1, static_cast<int>(dst.h));
                SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
                if (!t) break;
                std::vector<Uint32> clear(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
                SDL_UpdateTexture(t, nullptr, clear.data(), w * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                view.labels.push_back(t);
                view.placed.push_back({t, dst, 0, colour});
                break;
            }
        }
    }
    return view;
}

}  // namespace bare
