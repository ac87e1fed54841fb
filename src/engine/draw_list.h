// What a frame shows, as data: the engine fills it, a back end draws it (SDL) or keeps it for
// checks (headless). Scene commands are in canvas units; GUI commands in screen pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ids.h"
#include "engine/math.h"

namespace engine {

class Text;
class Texture;

struct DrawCommand {
    enum class Kind { Picture, Solid, Text, Texture };
    Kind kind = Kind::Solid;
    Rect dst;
    Rect clip = kCanvasRect;
    float rotation = 0;  // degrees, about the centre of dst
    Color tint;
    float fill = 1;  // drawn fraction, from the left
    PictureId picture;
    const Text* text = nullptr;
    const Texture* texture = nullptr;
};

struct DrawList {
    std::vector<DrawCommand> scene;
    std::vector<DrawCommand> gui;
    Vec2 screenSize{kCanvasWidth, kCanvasHeight};
    std::uint64_t frame = 0;

    void Clear() {
        scene.clear();
        gui.clear();
    }
};

}  // namespace engine
