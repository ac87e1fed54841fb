// What a screen reader calls a slot of the bar: "Slot 3", then the item it holds (the caption
// of that item's close-up, in the game's language) and whether it is selected. The item shown
// is the topmost icon layer that shows, as the player sees it.
#pragma once

#include "engine/ui.h"

namespace game {

// Gives the slot's button its changing name; `slot` 1 to 10.
void NameSlot(engine::Button& button, int slot);

}  // namespace game
