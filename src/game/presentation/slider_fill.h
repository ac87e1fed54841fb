// Shows a slider's value: the image on this object is drawn up to the slider's share of its
// range, every frame, so the bar follows taps, drags and code alike.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class SliderFill : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SliderFill>& c);

    engine::Slider* slider = nullptr;

    void Update() override;
};

}  // namespace game
