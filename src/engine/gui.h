// The immediate drawing pass that runs after the scene is drawn: OnGui hooks draw textures in
// screen pixels, tinted by `color`, on top of everything.
#pragma once

#include "engine/draw_list.h"
#include "engine/math.h"

namespace engine {

class Gui {
public:
    explicit Gui(DrawList& list) : list_(list) {}

    Color color;
    float ScreenWidth() const { return list_.screenSize.x; }
    float ScreenHeight() const { return list_.screenSize.y; }
    void DrawTexture(Rect screenPixels, const Texture& texture);

private:
    DrawList& list_;
};

}  // namespace engine
