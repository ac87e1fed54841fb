// Shows or hides an object that a scene field may leave empty: a missing object is no fault of
// the handler that would switch it (the scene check reports it where it matters).
#pragma once

#include "engine/game_object.h"

namespace game {

inline void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace game
