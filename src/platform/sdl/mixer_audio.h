// Sound through SDL_mixer. One-shots take any free channel of a shared pool and mix freely;
// every looping source (an AudioSource) gets a channel of its own, so its volume, start and
// stop touch nothing else. A long loop of Ogg Opus (a piece of music) streams from its file,
// decoded as the mixer asks for it, in place of SDL_mixer's own music; a second one playing at
// the same time decodes as any clip. Clips load on first play and are kept within a budget of
// decoded bytes, the least recently played freed first (never one that plays). One that cannot
// be decoded is reported once with its path and stays silent. Without a sound device
// everything still answers, and nothing is heard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets.h"
#include "engine/platform.h"

struct Mix_Chunk;
struct _SDL_AudioStream;

namespace sdl {
struct MixerLibrary;
struct OpusLibrary;
class OggOpusStream;
}

namespace sdl {

class MixerAudio : public engine::AudioOutput {
public:
    static constexpr int kOneShotChannels = 24;
    // Decoded clips kept beyond those that play.
    static constexpr std::size_t kClipBudget = 4u << 20;
    // A looping clip whose file is at least this large streams.
    static constexpr std::uintmax_t kStreamFrom = 256u << 10;

    // Opens the sound device at once.
    explicit MixerAudio(engine::LogSink& log);
    // Opens it later: the first frames need not wait for SDL_mixer's two dozen libraries to
    // load, nor for a sound to decode. LoadAhead starts that load on another thread; sounds
    // asked for before it is done are held and start at the first Pump after it.
    enum class OpenLater { Yes };
    MixerAudio(engine::LogSink& log, OpenLater) : log_(log), later_(true) {}
    void LoadAhead();
    // Once a frame: starts the sounds held for the library, when it has loaded.
    void Pump();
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
    // Whether a source plays from the music stream.
    bool Streams(int source) const;
    // Decoded clips held, in bytes.
    std::size_t DecodedBytes() const { return chunkBytes_; }
    // The volume the stream is mixed at (0 to 128), and whether it is held (the background).
    int StreamVolume() const;
    bool StreamPaused() const;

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
        bool streamed = false;
        bool held = false;  // asked for before the device could open
    };
    struct Clip {
        Mix_Chunk* chunk;
        std::size_t bytes;
        std::uint64_t lastUse;
    };
    void Open();
    // Whether a sound asked for now must wait for the library.
    bool Holding() const;
    void Start(int source, Source& s);
    void StartOneShot(engine::AudioClipId clip, float volume);
    // Opens the device the first time it is needed; false when there is no sound.
    bool EnsureOpen();
    Mix_Chunk* Chunk(engine::AudioClipId clip);
    // Frees the least recently played clips until the budget holds, keeping `keep` and those
    // that play.
    void TrimClips(int keep);
    bool ChunkPlays(const Mix_Chunk* chunk) const;
    // Plays a source's loop from the music stream; false when it should be a clip.
    bool PlayStreamed(int source, Source& s);
    void StopStream();
    // The stream as the audio thread sees it: everything here is under `lock`.
    struct Music {
        Music();
        ~Music();
        mutable std::mutex lock;
        std::unique_ptr<OggOpusStream> stream;
        int volume = 0;
        bool paused = false;
        bool playing = false;  // false once stopped, or when it fails
        std::string fault;
        std::atomic<bool> failed{false};  // a fault waits to be reported
        std::vector<std::int16_t> pcm;  // decoded ahead of the mix
        int pcmAt = 0, pcmEnd = 0;  // the frames of pcm not mixed yet
        std::vector<std::uint8_t> converted;
        _SDL_AudioStream* convert = nullptr;  // when the device is not 48 kHz stereo
        std::uint16_t format = 0;  // the device's
    };
    // SDL_mixer's music hook: runs on the audio thread, before the channels are mixed in.
    static void MixMusic(void* music, std::uint8_t* out, int bytes);
    // Reports a fault the audio thread met in the stream, once.
    void ReportStreamFault();
    void FreeClips();
    int ChannelFor(Source& source);
    void StopAll();

    engine::LogSink& log_;
    const MixerLibrary* mix_ = nullptr;
    std::shared_future<void> loading_;
    bool tried_ = false;
    bool later_ = false;
    std::vector<std::pair<engine::AudioClipId, float>> heldOneShots_;
    bool open_ = false;
    const engine::Assets* assets_ = nullptr;
    std::unordered_map<int, Clip> chunks_;
    std::size_t chunkBytes_ = 0;
    std::uint64_t uses_ = 0;
    const OpusLibrary* opus_ = nullptr;
    std::unique_ptr<Music> music_ = std::make_unique<Music>();
    engine::AudioClipId musicClip_;
    int musicSource_ = -1;  // the source the stream plays for; -1: none
    std::unordered_set<int> failed_;
    std::unordered_map<int, Source> sources_;
    int sourceChannels_ = 0;  // channels 0..n-1 belong to sources; the rest are the one-shot pool
    bool record_ = false;
    std::vector<engine::AudioClipId> started_;
};

}  // namespace sdl
