// Which draw commands changed from one frame to the next, for back ends that redraw only what
// changed. Commands are matched in order: what both lists hold in the same order draws the same
// pixels in both frames (equal commands draw equal pixels), so the pixels outside the changed
// commands' areas are what the last frame left there. A label whose geometry alone changed is
// paired with its last command, so a back end can compare the two glyph by glyph.
//
//   engine::DrawDiff diff;
//   engine::DiffDrawLists(shown, next, diff);
//   for (auto i : diff.removed) damage(area of shown's command i);
//   for (auto j : diff.added) damage(area of next's command j);
//   for (auto [i, j] : diff.relabelled) damage(glyphs that differ between them);
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

// Indices count the scene commands first, then the GUI ones (the order they are drawn in).
struct DrawDiff {
    std::vector<std::size_t> removed;  // commands of the old list with no match in the new one
    std::vector<std::size_t> added;    // commands of the new list with no match in the old one
    // Label commands equal but for their geometry (old index, new index).
    std::vector<std::pair<std::size_t, std::size_t>> relabelled;
    bool Empty() const { return removed.empty() && added.empty() && relabelled.empty(); }
};

// The command at `index` counting as DrawDiff does.
const DrawCommand& CommandAt(const DrawList& list, std::size_t index);
inline std::size_t CommandCount(const DrawList& list) { return list.scene.size() + list.gui.size(); }

// Fills `out` (its buffers are kept, so steady frames allocate nothing).
void DiffDrawLists(const DrawList& before, const DrawList& after, DrawDiff& out);

}  // namespace engine
