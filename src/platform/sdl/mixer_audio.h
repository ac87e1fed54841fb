// Sound through SDL_mixer. One-shots take any free channel of a shared pool and mix freely;
// every looping source (an AudioSource) gets a channel of its own, so its volume, start and
// stop touch nothing else. Clips load on first play; one that cannot be decoded is reported
// once with its path and stays silent. Without a sound device everything still answers, and
// nothing is heard.
#pragma once

#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets.h"
#include "engine/platform.h"

struct Mix_Chunk;

namespace sdl {
struct MixerLibrary;
}

namespace sdl {

class MixerAudio : public engine::AudioOutput {
public:
    static constexpr int kOneShotChannels = 24;

    // Opens the sound device at once.
    explicit MixerAudio(engine::LogSink& log);
    // Opens it when the first sound plays: the first frames need not wait for SDL_mixer's two
    // dozen libraries to load. LoadAhead starts that load on another thread meanwhile.
    enum class OpenLater { Yes };
    MixerAudio(engine::LogSink& log, OpenLater) : log_(log) {}
    void LoadAhead();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // A new game: its own clip ids, found in `assets`, which must outlive the game. Stops
    // everything. Until the first Reset nothing plays.
    void Reset(const engine::Assets& assets);
    bool HasDevice() const { return open_; }
    // Going to the background silences everything; returning resumes it.
    void PauseAll(bool paused);
    // When on, remembers every clip started, for the driver's checks.
    void RecordStarts(bool on) { record_ = on; }
    const std::vector<engine::AudioClipId>& Started() const { return started_; }
    // Clips of the sources that play now.
    std::vector<engine::AudioClipId> PlayingClips() const;
    // The mixer channel of a source, or -1 before it first played.
    int ChannelOf(int source) const;

    void PlayOneShot(engine::AudioClipId clip, float volume) override;
    void Play(int source, engine::AudioClipId clip, float volume, bool loop) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    bool IsPlaying(int source) const override;

private:
    struct Source {
        int channel = -1;
        engine::AudioClipId clip;
        float volume = 1;
        bool loop = false;
        bool playing = false;  // what was asked, for when there is no device
    };
    void Open();
    // Opens the device the first time it is needed; false when there is no sound.
    bool EnsureOpen();
    Mix_Chunk* Chunk(engine::AudioClipId clip);
    int ChannelFor(Source& source);
    void StopAll();

    engine::LogSink& log_;
    const MixerLibrary* mix_ = nullptr;
    std::shared_future<void> loading_;
    bool tried_ = false;
    bool open_ = false;
    const engine::Assets* assets_ = nullptr;
    std::unordered_map<int, Mix_Chunk*> chunks_;
    std::unordered_set<int> failed_;
    std::unordered_map<int, Source> sources_;
    int sourceChannels_ = 0;  // channels 0..n-1 belong to sources; the rest are the one-shot pool
    bool record_ = false;
    std::vector<engine::AudioClipId> started_;
};

}  // namespace sdl
