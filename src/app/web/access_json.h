// The accessibility tree as the page's mirror reads it:
//   {"lang": "ja", "nodes": [{"id": N, "role": "button", "name": "...", "x": .., "y": .., "w": .., "h": ..,
//     "focused": false}, ...], "texts": ["...", ...]}
// with the bounds in the canvas element's pixels.
#pragma once

#include <string>

#include "engine/access_tree.h"
#include "platform/screen/letterbox.h"

namespace app {

std::string AccessJson(const engine::AccessTree& tree, const screen::Letterbox& box);

}  // namespace app
