/*
 * Queues a texture rectangle among the draw list's gui commands, clipped to the screen and stamped
 * with the texture's serial and version.
 */
#include "engine/gui.h"

#include "engine/texture.h"

namespace engine {

void Gui::DrawTexture(Rect screenPixels, const Texture& texture) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Texture;
    cmd.dst = screenPixels;
    cmd.clip = {0, 0, list_.screenSize.x, list_.screenSize.y};
    cmd.tint = color;
    cmd.texture = &texture;
    cmd.revision = texture.Serial() << 32 ^ texture.Version();
    list_.gui.push_back(cmd);
}

}  // namespace engine
