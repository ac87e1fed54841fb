// Which whole output pixels a drawing writes, so that a command lying wholly under an opaque one
// drawn later can be left out (the room's view under an open close-up): it would not change a
// pixel, and its picture need not be held. Renderers differ in how a rectangle with fractional
// edges becomes pixels (the software one truncates its position and size, OpenGL takes the
// pixels whose centres it holds), so a cover counts only the pixels every rule writes, and what
// lies below counts every pixel any rule might.
#pragma once

#include "engine/math.h"

namespace screen {

// Whole pixels [x0, x1) x [y0, y1); empty when x1 <= x0 or y1 <= y0.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox Within(const PixelBox& o) const;
    // Whether every pixel of this box is in `o` (an empty box is in anything).
    bool In(const PixelBox& o) const;
};

// The pixels an upright copy or fill of `area` (output pixels) writes under every rule.
PixelBox SurelyWritten(const engine::Rect& area);
// The pixels a copy or fill of `area`, or of any rectangle inside it, may write under any rule.
PixelBox MayWrite(const engine::Rect& area);
// The pixels a clip rectangle lets through: every pixel it touches.
PixelBox ClipPixels(const engine::Rect& clip);

}  // namespace screen
