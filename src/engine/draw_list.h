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
    // What `text` or `texture` held when the command was made: a label's geometry revision, a
    // texture's serial and version. Two equal commands draw the same pixels.
    std::uint64_t revision = 0;

    bool operator==(const DrawCommand&) const = default;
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
    // Whether both lists show the same picture (the frame number aside): a back end need not
    // draw a frame that shows what it presented last.
    bool SameFrame(const DrawList& other) const {
        return screenSize == other.screenSize && scene == other.scene && gui == other.gui;
    }
};

// Rounds every command's tint to the 256 steps a screen shows: a fade whose next frame would
// show the same pixels then draws an equal list, and nothing is presented for it.
void QuantizeTints(DrawList& list);

}  // namespace engine
