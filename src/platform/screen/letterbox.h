// Where the 1080 x 1920 canvas lands in a window or a browser page: scaled to fit, centred,
// with bars on the sides that do not match the portrait shape. The desktop and the browser
// back ends both map through it, so a tap lands on the same control on either.
#pragma once

#include "engine/math.h"

namespace screen {

struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;

    // Fits the canvas into an output of `width` x `height` pixels.
    static Letterbox Fit(float width, float height);

    engine::Vec2 ToPixels(engine::Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + canvas.y * scale}; }
    engine::Rect ToPixels(const engine::Rect& canvas) const {
        return {offsetX + canvas.x * scale, offsetY + canvas.y * scale, canvas.w * scale, canvas.h * scale};
    }
    engine::Vec2 ToCanvas(engine::Vec2 pixels) const {
        return {(pixels.x - offsetX) / scale, (pixels.y - offsetY) / scale};
    }
    // The canvas itself, in output pixels: nothing is drawn outside it.
    engine::Rect CanvasPixels() const { return ToPixels(engine::kCanvasRect); }
};

}  // namespace screen
