// The close-up viewer: OpenItem1..OpenItem10 show the close-up of the selected slot's latest
// item in its current state; ITEM1_1..ITEM10_12 move the strip to one close-up each.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class MoveAboutItems : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MoveAboutItems>& c);

    engine::GameObject* PanelItems = nullptr;

    void OpenItem(int slot);
    void ShowCloseUp(int index);
};

}  // namespace game
