// Shows one of two objects by a game flag, every frame, so a switch's look follows its state
// however the flag changed (its own buttons, a continued game, a new game). The music window
// lights its On or its Off button by flag 149 with it.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class FlagLook : public engine::Component {
public:
    static void Describe(engine::ClassInfo<FlagLook>& c);

    int flag = 0;
    engine::GameObject* whenSet = nullptr;
    engine::GameObject* whenClear = nullptr;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace game
