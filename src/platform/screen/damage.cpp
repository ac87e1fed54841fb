/*
 * Changes compares the new draw list with a remembered copy of the last one and turns the
 * differences into pixel rectangles. Removed and added commands give their whole reach, relabelled
 * ones only the glyph quads that differ; Add rounds and bounds each box, and Merge then joins
 * boxes that lie close. Remember comes last, because the comparison needs the old list and its
 * glyphs until then.
 */
#include "platform/screen/damage.h"

#include <algorithm>
#include <cmath>

namespace screen {

namespace {

bool SameMap(const Letterbox& a, const Letterbox& b) {
    return a.scale == b.scale && a.offsetX == b.offsetX && a.offsetY == b.offsetY;
}

float Area(const engine::Rect& r) { return r.w * r.h; }

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A label's glyphs are placed about the centre of its rectangle.
engine::Rect QuadBox(const engine::DrawCommand& cmd, const engine::TextVertex* v, const Letterbox& map) {
    const float cx = cmd.dst.x + cmd.dst.w / 2, cy = cmd.dst.y + cmd.dst.h / 2;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
        y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
    }
    return map.ToPixels(engine::Rect{cx + x0, cy + y0, x1 - x0, y1 - y0});
}

bool SameQuad(const engine::TextVertex* a, const engine::TextVertex* b) { return std::equal(a, a + 4, b); }

// Two boxes a merge may join: their union wastes little beyond what they cover.
constexpr float kMergeSlack = 64 * 64;
// More rectangles than this are drawn as their union's few.
constexpr std::size_t kMostRects = 16;

}  // namespace

// A 100 by 20 rectangle at the origin turned by 90 degrees becomes 20 by 100 at (40, -40): the
// centre stays at (50, 10).
engine::Rect TurnedBounds(const engine::Rect& r, float degrees) {
    if (degrees == 0) return r;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    const float w = r.w * c + r.h * s, h = r.w * s + r.h * c;
    return {r.x + r.w / 2 - w / 2, r.y + r.h / 2 - h / 2, w, h};
}

engine::Rect CommandReach(const engine::DrawCommand& cmd, const std::vector<engine::TextVertex>* glyphs,
                          const Letterbox& map, const engine::Rect& canvasPixels) {
    const engine::Rect clip = map.ToPixels(cmd.clip).Intersect(canvasPixels);
    if (cmd.kind != engine::DrawCommand::Kind::Text) return TurnedBounds(map.ToPixels(cmd.dst), cmd.rotation).Intersect(clip);
    // Without one complete quad nothing is drawn, and Add drops the empty rectangle.
    if (!glyphs || glyphs->size() < 4) return {clip.x, clip.y, 0, 0};
    engine::Rect box = QuadBox(cmd, glyphs->data(), map);
    for (std::size_t i = 4; i + 4 <= glyphs->size(); i += 4) box = Union(box, QuadBox(cmd, &(*glyphs)[i], map));
    return box.Intersect(clip);
}

void DamageTracker::Add(engine::Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    // Whole pixels, one more on each side for what filtering spreads, within the output.
    const float x0 = std::max(0.0f, std::floor(r.x) - 1), y0 = std::max(0.0f, std::floor(r.y) - 1);
    // For example, x 10.2 with width 5 spans 10 to 16 in whole pixels and 9 to 17 with the margin.
    const float x1 = std::min(output_.x, std::ceil(r.x + r.w) + 1), y1 = std::min(output_.y, std::ceil(r.y + r.h) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    rects_.push_back({x0, y0, x1 - x0, y1 - y0});
}

void DamageTracker::AddReach(const engine::DrawCommand& cmd, bool gui, const std::vector<engine::TextVertex>* glyphs) {
    Add(CommandReach(cmd, glyphs, gui ? gui_ : canvas_, canvasPixels_));
}

void DamageTracker::AddGlyphChanges(const engine::DrawCommand& cmd, bool gui, const std::vector<engine::TextVertex>& before,
                                    const std::vector<engine::TextVertex>& after) {
    const Letterbox& map = gui ? gui_ : canvas_;
    const engine::Rect clip = map.ToPixels(cmd.clip).Intersect(canvasPixels_);
    // Four vertices make a glyph, and glyphs are compared by position in the label: a letter put
    // in at the front counts every later glyph that moves as changed.
    const std::size_t quads = std::max(before.size(), after.size()) / 4;
    // Changed glyphs next to each other on a line make one box.
    engine::Rect line{};
    bool open = false;
    // Grows the current box while the next one overlaps it vertically, however far apart they are
    // sideways; otherwise it hands the box to Add and starts a new one.
    auto take = [&](const engine::Rect& box) {
        if (open && box.y < line.y + line.h && line.y < box.y + box.h) {
            line = Union(line, box);
            return;
        }
        if (open) Add(line.Intersect(clip));
        line = box;
        open = true;
    };
    for (std::size_t q = 0; q < quads; ++q) {
        const bool inBefore = q * 4 + 4 <= before.size(), inAfter = q * 4 + 4 <= after.size();
        if (inBefore && inAfter && SameQuad(&before[q * 4], &after[q * 4])) continue;
        // The old place needs redrawing to erase the glyph and the new place to show it, so both
        // boxes count.
        if (inBefore) take(QuadBox(cmd, &before[q * 4], map));
        if (inAfter) take(QuadBox(cmd, &after[q * 4], map));
    }
    // The last run has no following box to push it out.
    if (open) Add(line.Intersect(clip));
}

void DamageTracker::Merge() {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                const engine::Rect u = Union(rects_[i], rects_[j]);
                // Two 100 by 100 boxes side by side with a gap of 10 join, as 21000 is within
                // 20000 + 4096; with a gap of 50 the union is 25000 and they stay apart. Above
                // kMostRects the first pair joins whatever it wastes. The search restarts after
                // each join, since the grown box may now suit one already passed over, and it ends
                // because each join removes a rectangle.
                if (Area(u) <= Area(rects_[i]) + Area(rects_[j]) + kMergeSlack || rects_.size() > kMostRects) {
                    rects_[i] = u;
                    rects_.erase(rects_.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

void DamageTracker::Remember(const engine::DrawList& next) {
    last_.scene = next.scene;
    last_.gui = next.gui;
    last_.screenSize = next.screenSize;
    const std::size_t n = engine::CommandCount(next);
    // Entries run parallel to the command indices of last_. The vertices are copied because a
    // label's text may have changed or gone by the next frame, when its old glyphs are still
    // needed.
    lastGlyphs_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const engine::DrawCommand& cmd = engine::CommandAt(next, i);
        if (cmd.kind == engine::DrawCommand::Kind::Text && cmd.text)
            lastGlyphs_[i].assign(cmd.text->Vertices().begin(), cmd.text->Vertices().end());
        else
            lastGlyphs_[i].clear();
    }
}

const std::vector<engine::Rect>& DamageTracker::Changes(const engine::DrawList& next, engine::Vec2 output,
                                                        const Letterbox& canvas, const Letterbox& gui) {
    rects_.clear();
    // This has to be worked out before the members below take the new values, or no change would
    // ever show.
    whole_ = !known_ || output.x != output_.x || output.y != output_.y || !SameMap(canvas, canvas_) || !SameMap(gui, gui_);
    output_ = output;
    canvas_ = canvas;
    gui_ = gui;
    canvasPixels_ = canvas.CanvasPixels();
    if (whole_) {
        rects_.push_back({0, 0, output.x, output.y});
    } else {
        engine::DiffDrawLists(last_, next, diff_);
        // Command indices run through the scene first and then the gui, so an index at or past the
        // scene's size takes the gui mapping. Each list is measured by its own scene size, as the
        // two may differ.
        const std::size_t oldScene = last_.scene.size(), newScene = next.scene.size();
        // A removed label is measured from the saved glyphs, not through its text, which may no
        // longer exist.
        for (std::size_t i : diff_.removed) AddReach(engine::CommandAt(last_, i), i >= oldScene, &lastGlyphs_[i]);
        for (std::size_t j : diff_.added) {
            const engine::DrawCommand& cmd = engine::CommandAt(next, j);
            AddReach(cmd, j >= newScene, cmd.text ? &cmd.text->Vertices() : nullptr);
        }
        for (auto [i, j] : diff_.relabelled) {
            const engine::DrawCommand& cmd = engine::CommandAt(next, j);
            AddGlyphChanges(cmd, j >= newScene, lastGlyphs_[i], cmd.text->Vertices());
        }
        Merge();
    }
    Remember(next);
    known_ = true;
    // The reference is to a member that the next call clears, so the rectangles must be used or
    // copied before then.
    return rects_;
}

}  // namespace screen
