// The per-frame network check of the title, the room and the ending screens: flag 0 follows
// the device's reachability and the offline notice shows while there is none.
#pragma once

#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace game {

void CheckNetwork(engine::Engine& e, engine::GameObject* notice);

// Opens one of the game's own addresses (game/screens/outside_links.h) in the system browser.
void OpenLink(engine::Engine& e, std::string_view address);

}  // namespace game
