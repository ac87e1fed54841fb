// The first scene: reads the consent flags from the store and, two seconds later, moves on to
// the consent screen or, once consent is settled, to the title.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"

namespace game {

class splashMove : public engine::Component {
public:
    static void Describe(engine::ClassInfo<splashMove>& c);

    void Awake() override;
    void Go1();

    // How long the splash holds before it moves on, and the interval of that scene change's
    // fade (none: it cuts). The benchmark adds them to its bare page's time.
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.0f;
};

}  // namespace game
