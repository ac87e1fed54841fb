// The sound-effect player: every effect of the game is a sound number, an index into `clip`,
// played as a one-shot on `AudioSource_SE`. One instance lives for the whole run, so effects
// are not cut by scene changes; handlers reach it through Instance() at the moment of use.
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

}  // namespace game
