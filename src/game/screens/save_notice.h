// "Not saved", told where the "Saved" notice would be. The notice object carries one label per
// reason, each in the player's language, named after it: Full, NotAllowed, OtherCopy, Failed,
// and FailedKept for a failed write that left an earlier save in place (without it, Failed
// serves). Showing the notice shows only the label of the store's reason.
#pragma once

#include "engine/game_object.h"
#include "engine/platform.h"

namespace game {

void ShowNotSaved(engine::GameObject* notice, engine::SaveFailure why, bool earlierSaveKept);

}  // namespace game
