// Damage tracking for back ends that keep the last frame and redraw only what changed: the
// rectangles of output pixels where the next frame may differ from the last one drawn. A label
// whose geometry changed is compared glyph by glyph, so a letter that appears costs its own box
// and a blinking dot its dot. The desktop and the browser back ends share it.
//
//   screen::DamageTracker damage;
//   for each frame:
//       for (const engine::Rect& r : damage.Changes(list, outputSize, canvasMap, guiMap))
//           clip to r, clear it, draw every command of `list` that reaches r;
//   damage.Forget();   // the kept frame was lost (resized, exposed): the next one is whole
#pragma once

#include <vector>

#include "engine/draw_diff.h"
#include "engine/draw_list.h"
#include "engine/ui.h"
#include "platform/screen/letterbox.h"

namespace screen {

// The box a rectangle sweeps when turned about its centre.
engine::Rect TurnedBounds(const engine::Rect& r, float degrees);
// The output pixels a command can touch: its area (a label: the box of its glyphs, as
// `glyphs` holds them) mapped through `map`, within its clip and `canvasPixels`. Empty when it
// draws nothing there.
engine::Rect CommandReach(const engine::DrawCommand& cmd, const std::vector<engine::TextVertex>* glyphs,
                          const Letterbox& map, const engine::Rect& canvasPixels);

class DamageTracker {
public:
    // Where `next` may differ from the frame given last, in whole output pixels, at most a
    // few rectangles that do not overlap much. The whole output when there was no frame before,
    // after Forget, or when the output's size or the mappings changed. `next` is the frame
    // given last from then on. The label commands' texts must be alive.
    const std::vector<engine::Rect>& Changes(const engine::DrawList& next, engine::Vec2 output, const Letterbox& canvas,
                                             const Letterbox& gui);
    void Forget() { known_ = false; }
    // Whether the last Changes was the whole output.
    bool Whole() const { return whole_; }

private:
    void AddReach(const engine::DrawCommand& cmd, bool gui, const std::vector<engine::TextVertex>* glyphs);
    void AddGlyphChanges(const engine::DrawCommand& cmd, bool gui, const std::vector<engine::TextVertex>& before,
                         const std::vector<engine::TextVertex>& after);
    void Add(engine::Rect r);
    void Merge();
    void Remember(const engine::DrawList& next);

    engine::DrawList last_;
    // The glyphs each label command of last_ drew (empty for other commands).
    std::vector<std::vector<engine::TextVertex>> lastGlyphs_;
    engine::Vec2 output_;
    Letterbox canvas_, gui_;
    engine::Rect canvasPixels_;
    bool known_ = false, whole_ = true;
    engine::DrawDiff diff_;
    std::vector<engine::Rect> rects_;
};

}  // namespace screen
