// The sound-effect player: every effect of the game is a number into `clip`, played as a
// one-shot on `AudioSource_SE` so overlapping effects mix. One instance lives for the whole run.
//
//   AudioManager::Instance()->PlaySE(8);
#pragma once

#include <vector>

#include "engine/class_info.h"
#include "engine/ids.h"
#include "engine/ui.h"
#include "game/state/singleton_component.h"

namespace game {

class AudioManager : public SingletonComponent<AudioManager> {
public:
    static void Describe(engine::ClassInfo<AudioManager>& c);

    engine::AudioSource* AudioSource_SE = nullptr;
    std::vector<engine::AudioClipId> clip;
    bool se = true;

    void Awake() override;
    void PlaySE(int soundNumber);
};

// PlaySE on the live AudioManager; nothing when there is none (the lookup has logged it).
void PlaySE(int soundNumber);

}  // namespace game
