#include "game/presentation/audio_manager.h"

#include <string>

#include "engine/engine.h"
#include "engine/platform.h"
#include "game/presentation/access_settings.h"

namespace game {

void AudioManager::Describe(engine::ClassInfo<AudioManager>& c) {
    c.field("AudioSource_SE", &AudioManager::AudioSource_SE);
    c.field("clip", &AudioManager::clip);
    c.field("se", &AudioManager::se);
}

void AudioManager::Awake() {
    // A copy brought by a later scene removes only itself: the object and whatever else it
    // carries stay with that scene.
    if (Instance() == this)
        engine().DontDestroyOnLoad(gameObject());
    else
        Destroy();
}

void AudioManager::PlaySE(int soundNumber) {
    if (!se) return;
    if (soundNumber < 0 || static_cast<size_t>(soundNumber) >= clip.size()) {
        // The scene's clip list must cover every number the handlers ask for.
        engine().Log(engine::LogGroup::Content, "AudioManager: sound number " + std::to_string(soundNumber) +
                                                    " is outside the clip list (" + std::to_string(clip.size()) +
                                                    " clips)");
        return;
    }
    if (AudioSource_SE) AudioSource_SE->PlayOneShot(clip[static_cast<size_t>(soundNumber)]);
    if (auto* access = AccessSettings::Find()) access->SoundPlayed(soundNumber);
}

}  // namespace game
