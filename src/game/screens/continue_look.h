// How the title's Continue button looks: dimmed while the store holds no saved game, live once it
// holds one (after a save in the room, or a save code taken in on the title). A look only: a tap
// on a dimmed Continue still does what Continue does, which with no save is a new game.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class ContinueLook : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ContinueLook>& c);

    engine::GameObject* Dimmed = nullptr;  // laid over the button, shown while there is no save

    void Start() override { Refresh(); }
    // Looks at the store again; bound after whatever may have written a save on the title.
    void Refresh();
};

}  // namespace game
