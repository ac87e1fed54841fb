// Where the objects of the tree lie on the canvas. One walk computes every active object's
// rectangle and clip; the drawing, the hit test and the visible-controls query all go through
// it, so what is drawn, what a tap reaches and what is reported as on screen agree.
//
//   WalkPlaced(engine.Roots(), [&](const Placed& p) {
//       if (p.Visible()) ...;
//       return true;  // false: skip p's children
//   });
#pragma once

#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

struct Placed {
    GameObject& object;
    Rect rect;  // the whole object, in canvas units
    Rect clip;  // the area its clipping ancestors (and itself, when it clips) leave it
    Rect VisiblePart() const { return rect.Intersect(clip); }
    bool Visible() const { return rect.w > 0 && rect.h > 0 && rect.Overlaps(clip); }
    bool Shows(Vec2 p) const { return rect.w > 0 && rect.h > 0 && rect.Contains(p) && clip.Contains(p); }
};

namespace detail {

template <class Visit>
void WalkPlaced(GameObject& o, Vec2 parentCenter, Rect clip, Visit& visit) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    const Vec3 local = o.LocalPosition();
    const Vec2 size = o.Size();
    const Vec2 center{parentCenter.x + local.x, parentCenter.y + local.y};
    const Rect rect{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    if (o.Clips()) {
        const Rect inside = clip.Intersect(rect);
        // Nothing of it or below it can show.
        if (inside.w <= 0 || inside.h <= 0) return;
        clip = inside;
    }
    if (!visit(Placed{o, rect, clip})) return;
    for (const auto& child : o.Children()) WalkPlaced(*child, center, clip, visit);
}

}  // namespace detail

// Visits the active objects in drawing order: a parent before its children, earlier siblings
// (and earlier roots) first, so the last visited of two that overlap is the one on top.
template <class Visit>
void WalkPlaced(const std::vector<std::unique_ptr<GameObject>>& roots, Visit&& visit) {
    const Vec2 canvasCenter{kCanvasWidth / 2, kCanvasHeight / 2};
    for (const auto& root : roots) detail::WalkPlaced(*root, canvasCenter, kCanvasRect, visit);
}

}  // namespace engine
