/*
 * Maps the slider's value to a fill share each frame: 3 in a range of 2 to 6 gives 0.25, and an
 * empty range gives 0.
 */
#include "game/presentation/slider_fill.h"

#include "engine/game_object.h"

namespace game {

void SliderFill::Describe(engine::ClassInfo<SliderFill>& c) { c.field("slider", &SliderFill::slider); }

void SliderFill::Update() {
    auto* image = gameObject().GetComponent<engine::Image>();
    if (!slider || !image) return;
    const float range = slider->maxValue - slider->minValue;
    image->SetFillAmount(range > 0 ? (slider->Value() - slider->minValue) / range : 0);
}

}  // namespace game
