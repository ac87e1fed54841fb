// The close-up viewer has two faces, and each looks as it behaves. With no item selected it is the
// pick-up view: the item just found, its parts still, and a tap anywhere on it closes it. With an
// item selected (the magnifier: a slot, then Examine) it is framed as the magnifier, and its
// parts answer taps: a button to press, a lid to open, the selected item to use on it. Which face
// shows follows the flags every frame, like the bar's icons; it sets no flag of its own.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class CloseUpView : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CloseUpView>& c);

    engine::GameObject* PanelItems = nullptr;
    engine::GameObject* PickupView = nullptr;     // covers the close-up; a tap on it closes the viewer
    engine::GameObject* MagnifierView = nullptr;  // the magnifier's frame, which takes no taps

    void Update() override;
};

}  // namespace game
