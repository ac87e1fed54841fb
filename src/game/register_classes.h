// The one list of the game's component classes, by the names scenes use.
#pragma once

#include "engine/class_info.h"

namespace game {

void RegisterGameClasses(engine::ClassRegistry& registry);

}  // namespace game
