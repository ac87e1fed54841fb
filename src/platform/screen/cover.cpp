#include "platform/screen/cover.h"

#include <algorithm>
#include <cmath>

namespace screen {

namespace {

struct Span {
    int from, to;
};

// Truncated position plus truncated size (the software renderer's copy and fill), and the
// pixels whose centres lie strictly inside (OpenGL, whichever way up its target is).
Span Surely(float at, float size) {
    const int truncated = static_cast<int>(at) + static_cast<int>(size);
    const int centresFrom = static_cast<int>(std::floor(at - 0.5f)) + 1;
    const int centresTo = static_cast<int>(std::ceil(at + size - 0.5f));
    return {std::max(static_cast<int>(at), centresFrom), std::min(truncated, centresTo)};
}

Span Maybe(float at, float size) {
    const int from = std::min(static_cast<int>(at), static_cast<int>(std::ceil(at - 0.5f)));
    // A rectangle inside this one truncates to at most the floor of its far edge (one more when
    // it starts left of zero: truncation rounds a negative position up).
    const int truncated = static_cast<int>(std::floor(at + size)) + (at < 0 ? 1 : 0);
    const int to = std::max(truncated, static_cast<int>(std::floor(at + size - 0.5f)) + 1);
    return {std::min(from, static_cast<int>(std::floor(at))), to};
}

}  // namespace

PixelBox PixelBox::Within(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

bool PixelBox::In(const PixelBox& o) const {
    return Empty() || (x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1);
}

PixelBox SurelyWritten(const engine::Rect& area) {
    if (area.w <= 0 || area.h <= 0) return {};
    const Span x = Surely(area.x, area.w), y = Surely(area.y, area.h);
    return {x.from, y.from, x.to, y.to};
}

PixelBox MayWrite(const engine::Rect& area) {
    if (area.w <= 0 || area.h <= 0) return {};
    const Span x = Maybe(area.x, area.w), y = Maybe(area.y, area.h);
    return {x.from, y.from, x.to, y.to};
}

PixelBox ClipPixels(const engine::Rect& clip) {
    return {static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
            static_cast<int>(std::ceil(clip.x + clip.w)), static_cast<int>(std::ceil(clip.y + clip.h))};
}

}  // namespace screen
