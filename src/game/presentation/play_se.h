// PlaySE on the live AudioManager, looked up at the call; no sound when there is none (the
// lookup has logged it). What the room's handlers use for every effect.
#pragma once

#include "game/presentation/audio_manager.h"

namespace game {

inline void PlaySE(int soundNumber) {
    if (AudioManager* a = AudioManager::Instance()) a->PlaySE(soundNumber);
}

}  // namespace game
