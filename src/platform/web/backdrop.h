// What shows at the canvas's edges, which the letterbox bands continue: the topmost opaque
// picture or solid that covers the whole canvas (the fade, drawn over it by the GUI pass, does not
// count: the bands keep the scene's colour through it). Both browser renderers colour their bands
// from it, so WebGL and Canvas2D draw the same page.
#pragma once

#include "engine/draw_list.h"

namespace web {

const engine::DrawCommand* Backdrop(const engine::DrawList& list);

}  // namespace web
