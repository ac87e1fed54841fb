// A picture of what a frame showed, for back ends without a renderer: the draw list becomes an
// SVG (pictures by file, solid rectangles, each character where the layout put it) and
// rsvg-convert turns it into a PNG. Text uses the system's sans face at the layout's positions,
// so spacing is close to, not exactly, what the desktop shows.
#pragma once

#include <string>

#include "engine/assets.h"
#include "engine/draw_list.h"

namespace app {

// False with a reason when the SVG cannot be written or rsvg-convert fails.
bool WriteSnapshotPng(const engine::DrawList& frame, const engine::Assets& assets, const std::string& file, std::string& error);

}  // namespace app
