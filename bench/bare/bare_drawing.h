// The least an SDL program does to show pictures: SDL and SDL_image, a window and renderer made
// as the game makes its own, textures loaded from PNG and one copy per picture. The game's
// start-up and drawn frame are measured against this.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "scene_view.h"

namespace bare {

// SDL with video and PNG loading, for as long as it lives; textures filtered as the game's are.
class Sdl {
public:
    Sdl();
    ~Sdl();
    Sdl(const Sdl&) = delete;
    Sdl& operator=(const Sdl&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

class Screen {
public:
    // Portrait 540 x 960, resizable, high-DPI aware; accelerated with vsync when there is such a
    // renderer, the software renderer otherwise: the same choice the game makes.
    Screen(int width = 540, int height = 960);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The 1080 x 1920 canvas fitted into the output, letterboxed.
    SDL_FRect CanvasBox() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// A PNG as a texture; null when it cannot be loaded.
SDL_Texture* LoadPicture(SDL_Renderer* renderer, const std::string& path);

// A picture (or, without texture, a solid rectangle) at a place in output pixels.
struct Placed {
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{};
    double angle = 0;
    SDL_Color color{255, 255, 255, 255};
};

// Clears, copies each picture to its place, presents.
void DrawFrame(SDL_Renderer* renderer, const std::vector<Placed>& placed);

// A scene's view ready to draw: each picture file loaded once (null when it could not be), the
// labels' textures and every copy in drawing order. Its textures go with it.
struct View {
    std::vector<Placed> placed;
    std::map<std::string, SDL_Texture*> pictures;
    std::vector<SDL_Texture*> labels;

    View() = default;
    ~View();
    View(View&&) = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
};

struct ViewLook {
    bool tintPictures = false;  // pictures take their piece's colour, else drawn as they are
    bool blankLabels = false;   // a clear texture of each label's size, else labels left out
};

// `pieces` (bench::PiecesOnCanvas) laid out on `canvas`, the 1080 x 1920 canvas's box in output
// pixels, pictures loaded from `content`. A picture that cannot be loaded is left out.
View PlaceView(SDL_Renderer* renderer, const std::string& content, const std::vector<bench::ViewPiece>& pieces,
               const SDL_FRect& canvas, ViewLook look);

}  // namespace bare
