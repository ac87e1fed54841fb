/*
 * Takes the source's current picture into this object's own image; if either image is missing, the
 * picture shown stays untouched.
 */
#include "game/presentation/picture_copy.h"

#include "engine/ui.h"

namespace game {

void PictureCopy::Describe(engine::ClassInfo<PictureCopy>& c) { c.field("source", &PictureCopy::source); }

void PictureCopy::Refresh() {
    const auto* from = source ? source->GetComponent<engine::Image>() : nullptr;
    auto* to = gameObject().GetComponent<engine::Image>();
    if (from && to) to->picture = from->picture;
}

}  // namespace game
