// Sound with WebAudio: one-shots mix freely, each looping source has its own gain. The page
// decodes a clip when it is first asked for, starts the loops that were asked for before the
// first tap unlocked sound, and suspends everything while the page is hidden.
#pragma once

#include "engine/assets.h"
#include "engine/platform.h"

namespace web {

class WebAudio : public engine::AudioOutput {
public:
    // The running game's content, where the clips' files are named.
    void SetAssets(const engine::Assets* assets) { assets_ = assets; }

    void PlayOneShot(engine::AudioClipId clip, float volume) override;
    void Play(int source, engine::AudioClipId clip, float volume, bool loop) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    bool IsPlaying(int source) const override;

private:
    const engine::Assets* assets_ = nullptr;
};

}  // namespace web
