/*
 * Computes the overlap of two rectangles; when they miss or merely touch, the result has zero
 * width and height.
 */
#include "engine/math.h"

#include <algorithm>

namespace engine {

Rect Rect::Intersect(const Rect& o) const {
    float left = std::max(x, o.x), top = std::max(y, o.y);
    float right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

}  // namespace engine
