#include "game/presentation/audio_manager.h"

#include <string>

#include "engine/engine.h"

namespace game {

void AudioManager::Describe(engine::ClassInfo<AudioManager>& c) {
    c.field("AudioSource_SE", &AudioManager::AudioSource_SE);
    c.field("clip", &AudioManager::clip);
    c.field("se", &AudioManager::se);
}

void AudioManager::Awake() {
    // A copy that a later scene brings loses only this component.
    if (Instance() != this) {
        Destroy();
        return;
    }
    engine().DontDestroyOnLoad(gameObject());
}

void AudioManager::PlaySE(int soundNumber) {
    if (!se) return;
    if (soundNumber < 0 || static_cast<size_t>(soundNumber) >= clip.size()) {
        engine().Log(engine::LogGroup::Content, "AudioManager.PlaySE: sound " + std::to_string(soundNumber) +
                                                    " is outside the clip list of " + std::to_string(clip.size()));
        return;
    }
    const engine::AudioClipId one = clip[static_cast<size_t>(soundNumber)];
    if (!one.Valid() || !AudioSource_SE) return;
    AudioSource_SE->PlayOneShot(one);
}

void PlaySE(int soundNumber) {
    if (AudioManager* a = AudioManager::Instance()) a->PlaySE(soundNumber);
}

}  // namespace game
