/*
 * Computes the uniform scale and centring offsets of the canvas.
 */
#include "platform/screen/letterbox.h"

#include <algorithm>

namespace screen {

Letterbox Letterbox::Fit(float width, float height) {
    Letterbox box;
    if (width <= 0 || height <= 0) return box;
    // 1920 x 1080 gives min(1.78, 0.5625), so offsetX is 656.25 and offsetY 0.
    box.scale = std::min(width / engine::kCanvasWidth, height / engine::kCanvasHeight);
    box.offsetX = (width - engine::kCanvasWidth * box.scale) / 2;
    box.offsetY = (height - engine::kCanvasHeight * box.scale) / 2;
    return box;
}

}  // namespace screen
