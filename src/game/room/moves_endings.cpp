// The two ways out of the room: both test nothing, fade to their ending scene over 3 s and take
// the controller away, so no Moves handler answers a tap during the fade.
#include "game/presentation/play_se.h"
#include "game/presentation/sounds.h"
#include "game/presentation/fade_manager.h"
#include "game/room/moves.h"

namespace game {

void Moves::GameEnding1() { LeaveFor("ending1"); }
void Moves::GameEnding2() { LeaveFor("ending2"); }

void Moves::LeaveFor(const char* scene) {
    // A call that reaches a controller already on its way out (Invoke, the driver) does nothing.
    if (IsDestroyed()) return;
    PlaySE(sound::kHeavyDoor);
    LoadLevel(scene, 3.0f);
    Destroy();
}

}  // namespace game
