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
};

}  // namespace game
