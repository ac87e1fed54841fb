#include "engine/gui.h"

namespace engine {

void Gui::DrawTexture(Rect screenPixels, const Texture& texture) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Texture;
    cmd.dst = screenPixels;
    cmd.clip = {0, 0, list_.screenSize.x, list_.screenSize.y};
    cmd.tint = color;
    cmd.texture = &texture;
    list_.gui.push_back(cmd);
}

}  // namespace engine
