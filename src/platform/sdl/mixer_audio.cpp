/*
 * Plays the engine's sounds through SDL_mixer, with long looping music decoded piece by piece by a
 * stream of its own. Play and PlayOneShot start a sound at once or, while the libraries still
 * load, hold it for Pump. A looping source with a large enough file is tried on the single stream;
 * otherwise its clip is decoded whole, cached and played on a channel the source keeps. MixMusic
 * runs on SDL's audio thread and shares the Music object with the other methods, hence its lock.
 * Without a device the sources are still tracked, in silence.
 */
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <filesystem>
#include <system_error>

#include "engine/platform.h"
#include "platform/sdl/mixer_library.h"
#include "platform/sdl/ogg_opus_stream.h"
#include "platform/sdl/opus_library.h"

namespace sdl {

namespace {

constexpr int kFirstSourceChannels = 16;
// The sounds' own rate (Opus decodes at 48 kHz): nothing is resampled, neither the streamed
// music nor a clip as it loads.
constexpr int kDeviceRate = 48000;
// About 43 ms a mix: half the wake-ups of 1024 frames, still well under what a tap's sound
// may lag.
constexpr int kMixFrames = 2048;
// Music is decoded half a second at a time: packet after packet while the decoder's tables are
// in the cache costs less than half of one or two packets at each mix, which find them gone.
constexpr int kDecodeAheadFrames = 24000;

// SDL_mixer's volumes run from 0 to 128: 0.5 gives 64, 0.3 gives 38 (from 38.4), and 1.7 is
// clamped to 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// Defined here, where OggOpusStream is a complete type, so that the pointer owning the stream can
// delete it.
MixerAudio::Music::Music() = default;
MixerAudio::Music::~Music() = default;

MixerAudio::MixerAudio(engine::LogSink& log) : log_(log) { EnsureOpen(); }

// Loads the libraries on another thread, at most once and not after an attempt to open the device.
// The shared state comes from std::async, so destroying the last future waits for the load to end.
void MixerAudio::LoadAhead() {
    if (tried_ || loading_.valid()) return;
    loading_ = std::async(std::launch::async, [] {
                   std::string ignored;  // said by Open, which asks again
                   if (MixerLibrary::Load(ignored)) OpusLibrary::Load(ignored);
               }).share();
}

// With later_ set, sounds are held even before LoadAhead is called, until its load has finished.
// The zero wait only polls, so the caller is not blocked.
bool MixerAudio::Holding() const {
    if (!later_ || tried_) return false;
    return !loading_.valid() || loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void MixerAudio::Pump() {
    // The flag is only a cheap hint that spares taking the lock on each call; the fault's text is
    // read under the lock.
    if (music_->failed.load(std::memory_order_relaxed)) ReportStreamFault();
    if (tried_ || Holding()) return;
    EnsureOpen();
    // Stopping everything leaves the held mark of a source set, so the mark is cleared here in any
    // case and only a source still meant to play is started.
    for (auto& [id, s] : sources_)
        if (std::exchange(s.held, false) && s.playing) Start(id, s);
    for (auto [clip, volume] : std::exchange(heldOneShots_, {})) StartOneShot(clip, volume);
}

bool MixerAudio::EnsureOpen() {
    if (!tried_) {
        // Set before Open, so a device that failed to open is not tried again with each sound.
        // Waiting for the load first keeps two threads from loading the libraries at the same
        // time.
        tried_ = true;
        if (loading_.valid()) loading_.wait();
        Open();
    }
    return open_;
}

void MixerAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Write(engine::LogGroup::Engine, std::string("no sound: ") + SDL_GetError());
        return;
    }
    std::string error;
    mix_ = MixerLibrary::Load(error);
    if (!mix_) {
        log_.Write(engine::LogGroup::Engine, "no sound: " + error);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mix_->Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    if (mix_->OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, 2, kMixFrames) != 0) {
        log_.Write(engine::LogGroup::Engine, std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    std::string opusError;
    // Without libopus the music decodes whole, as any clip.
    opus_ = OpusLibrary::Load(opusError);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another rate or channel count than asked for. At 44100 Hz, say, the
    // stream's output goes through an SDL audio stream; when everything matches, convert stays
    // null and samples are mixed directly.
    mix_->QuerySpec(&rate, &format, &channels);
    music_->format = format;
    if (rate != OggOpusStream::kRate || channels != OggOpusStream::kChannels || format != AUDIO_S16SYS)
        music_->convert = SDL_NewAudioStream(AUDIO_S16SYS, OggOpusStream::kChannels, OggOpusStream::kRate, format,
                                             static_cast<Uint8>(channels), rate);
    music_->pcm.resize(static_cast<std::size_t>(kDecodeAheadFrames * OggOpusStream::kChannels));
    // From here the audio thread may call MixMusic at any moment, so the converter, the format and
    // the buffer have to be set up before this.
    mix_->HookMusic(&MixerAudio::MixMusic, music_.get());
    sourceChannels_ = kFirstSourceChannels;
    mix_->AllocateChannels(sourceChannels_ + kOneShotChannels);
    mix_->ReserveChannels(sourceChannels_);
}

// Channels are halted before their chunks are freed, and the converter goes last because MixMusic
// may use it until the device is closed.
MixerAudio::~MixerAudio() {
    StopAll();
    FreeClips();
    if (open_) {
        mix_->CloseAudio();  // the audio thread is done with the stream after this
        mix_->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (music_->convert) SDL_FreeAudioStream(music_->convert);
}

// Adds the music to the device buffer. Returning early leaves the buffer as it is, so a stopped or
// paused stream adds nothing. The lock is held throughout, so other threads should hold it only
// briefly.
void MixerAudio::MixMusic(void* data, std::uint8_t* out, int bytes) {
    Music& m = *static_cast<Music*>(data);
    std::lock_guard lock(m.lock);
    if (!m.stream || !m.playing || m.paused) return;
    constexpr int kFrameBytes = OggOpusStream::kChannels * sizeof(std::int16_t);
    // Decoded frames ready; refilled whole when used up.
    auto ready = [&m] {
        // A refill of 24000 frames lasts for between 11 and 12 mixes of 2048. A read that yields
        // nothing makes this return 0, which ends the loops below.
        if (m.pcmAt == m.pcmEnd) {
            m.pcmAt = 0;
            m.pcmEnd = m.stream->Read(m.pcm.data(), static_cast<int>(m.pcm.size()) / OggOpusStream::kChannels, true);
        }
        return m.pcmEnd - m.pcmAt;
    };
    const std::int16_t* pcm = m.pcm.data();
    if (!m.convert) {
        // One mix may span two refills: after 11 mixes 1472 frames are left, so the twelfth takes
        // those, refills, and takes 576 more.
        for (int done = 0; done < bytes && ready() > 0;) {
            const int n = std::min(m.pcmEnd - m.pcmAt, (bytes - done) / kFrameBytes);
            if (n <= 0) break;
            SDL_MixAudioFormat(out + done, reinterpret_cast<const Uint8*>(pcm + m.pcmAt * OggOpusStream::kChannels),
                               AUDIO_S16SYS, static_cast<Uint32>(n * kFrameBytes), m.volume);
            m.pcmAt += n;
            done += n * kFrameBytes;
        }
    } else {
        // Whole decoded buffers are put in, and what this mix does not take stays in the converter
        // for the next ones. At the end of the data it may return fewer bytes than asked for, and
        // only those are mixed.
        while (SDL_AudioStreamAvailable(m.convert) < bytes && ready() > 0) {
            const int n = m.pcmEnd - m.pcmAt;
            if (SDL_AudioStreamPut(m.convert, pcm + m.pcmAt * OggOpusStream::kChannels, n * kFrameBytes) != 0) break;
            m.pcmAt += n;
        }
        m.converted.resize(static_cast<std::size_t>(bytes));
        const int got = SDL_AudioStreamGet(m.convert, m.converted.data(), bytes);
        if (got > 0) SDL_MixAudioFormat(out, m.converted.data(), m.format, static_cast<Uint32>(got), m.volume);
    }
    // The audio thread only records the fault; Pump logs it later from the caller's side.
    if (!m.stream->Fault().empty()) {
        m.playing = false;
        m.fault = m.stream->Fault();
        m.failed = true;
    }
}

// Takes the text out under the lock and logs after releasing it, so the audio thread does not wait
// for the log. The clip joins failed_, which keeps it from being streamed or loaded again until
// Reset.
void MixerAudio::ReportStreamFault() {
    std::string fault;
    {
        std::lock_guard lock(music_->lock);
        fault = std::exchange(music_->fault, {});
        music_->failed = false;
    }
    if (fault.empty() || !musicClip_.Valid() || !assets_) return;
    failed_.insert(musicClip_.id);
    log_.Write(engine::LogGroup::Content,
               "could not play sound " + assets_->Resolve(assets_->ClipPath(musicClip_)).string() + ": " + fault);
}

void MixerAudio::StopAll() {
    if (open_) mix_->HaltChannel(-1);
    StopStream();
    for (auto& [id, s] : sources_) s.playing = false;
    heldOneShots_.clear();
}

// Callers halt the channels first. Forgetting musicClip_ matters as much as dropping the stream:
// clip ids belong to one set of assets, and the same id may mean another file in the next.
void MixerAudio::FreeClips() {
    for (auto& [id, c] : chunks_) mix_->FreeChunk(c.chunk);
    chunks_.clear();
    chunkBytes_ = 0;
    {
        std::lock_guard lock(music_->lock);
        music_->stream.reset();
        music_->playing = false;
    }
    musicClip_ = {};
}

// Leaves the stream open and musicClip_ set, so playing the same clip again needs only a rewind.
void MixerAudio::StopStream() {
    if (musicSource_ < 0) return;
    {
        std::lock_guard lock(music_->lock);
        music_->playing = false;
    }
    if (auto it = sources_.find(musicSource_); it != sources_.end()) it->second.streamed = false;
    musicSource_ = -1;
}

void MixerAudio::Reset(const engine::Assets& assets) {
    StopAll();
    FreeClips();
    failed_.clear();
    sources_.clear();
    started_.clear();
    // Only the address is kept, so the assets must outlive their use here.
    assets_ = &assets;
}

void MixerAudio::PauseAll(bool paused) {
    if (!open_) return;
    if (paused) {
        mix_->Pause(-1);
    } else {
        mix_->Resume(-1);
    }
    // SDL_mixer's pause acts on channels, not on the hooked music, so MixMusic needs a flag of its
    // own.
    std::lock_guard lock(music_->lock);
    music_->paused = paused;
}

// Returns the decoded clip, loading it on first use, or null when it cannot be played. A failed
// load is remembered, so it is logged once and not retried until Reset.
Mix_Chunk* MixerAudio::Chunk(engine::AudioClipId clip) {
    if (!open_ || !clip.Valid() || !assets_) return nullptr;
    if (auto it = chunks_.find(clip.id); it != chunks_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.chunk;
    }
    if (failed_.contains(clip.id)) return nullptr;
    const std::string path = assets_->Resolve(assets_->ClipPath(clip)).string();
    Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        log_.Write(engine::LogGroup::Content, "could not load sound " + path + ": " + SDL_GetError());
        failed_.insert(clip.id);
        return nullptr;
    }
    chunks_.emplace(clip.id, Clip{chunk, chunk->alen, ++uses_});
    chunkBytes_ += chunk->alen;
    // The new clip is passed as the one to keep: it does not play yet, so it could otherwise be
    // freed before the caller starts it.
    TrimClips(clip.id);
    return chunk;
}

bool MixerAudio::ChunkPlays(const Mix_Chunk* chunk) const {
    // An argument of -1 changes nothing and returns the number of channels. Playing is asked as
    // well because a channel still names its last chunk after that has ended.
    const int channels = mix_->AllocateChannels(-1);
    for (int c = 0; c < channels; ++c)
        if (mix_->Playing(c) && mix_->GetChunk(c) == chunk) return true;
    return false;
}

// Frees the least recently used clips until the total fits the budget. With last uses 5 (still
// playing), 7 and 9, the clip at 7 goes first. The total can stay over budget while the remaining
// clips play.
void MixerAudio::TrimClips(int keep) {
    while (chunkBytes_ > kClipBudget) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            if (it->first == keep || (oldest != chunks_.end() && it->second.lastUse >= oldest->second.lastUse)) continue;
            if (!ChunkPlays(it->second.chunk)) oldest = it;
        }
        if (oldest == chunks_.end()) return;  // all that is left plays
        chunkBytes_ -= oldest->second.bytes;
        mix_->FreeChunk(oldest->second.chunk);
        chunks_.erase(oldest);
    }
}

// Returns false whenever the source cannot have the stream, and Start then plays the clip on a
// channel. Nothing has been changed by then.
bool MixerAudio::PlayStreamed(int source, Source& s) {
    if (!open_ || !opus_ || !s.loop || !s.clip.Valid() || !assets_ || failed_.contains(s.clip.id)) return false;
    if (musicSource_ >= 0 && musicSource_ != source) return false;  // the stream is another's
    const std::filesystem::path path = assets_->Resolve(assets_->ClipPath(s.clip));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size < kStreamFrom) return false;
    std::unique_ptr<OggOpusStream> opened;
    // Opening happens before the lock is taken, so reading the file does not stall the audio
    // thread.
    if (musicClip_ != s.clip || !music_->stream) {
        std::string why;
        opened = OggOpusStream::Open(*opus_, path, why);
        // Not Ogg Opus, or a kind of it the stream does not read: SDL_mixer decodes it whole.
        if (!opened) return false;
    }
    if (s.channel >= 0) mix_->HaltChannel(s.channel);
    {
        std::lock_guard lock(music_->lock);
        if (opened) music_->stream = std::move(opened);
        else music_->stream->Rewind();  // from the start, as a clip would
        // Samples decoded or converted before the restart would otherwise be heard ahead of the
        // new start.
        if (music_->convert) SDL_AudioStreamClear(music_->convert);
        music_->pcmAt = music_->pcmEnd = 0;
        music_->volume = MixVolume(s.volume);
        music_->fault.clear();
        music_->playing = true;
    }
    musicClip_ = s.clip;
    musicSource_ = source;
    s.streamed = true;
    return true;
}

// Gives a source the lowest free reserved channel, which it keeps until Reset. With channels 0 to
// 15 taken, the next source gets 16 and the reserve grows to 32. It stays negative without a
// device, so a channel of 0 or more implies an open mixer.
int MixerAudio::ChannelFor(Source& source) {
    if (source.channel >= 0 || !open_) return source.channel;
    std::vector<bool> taken(static_cast<size_t>(sourceChannels_), false);
    for (const auto& [id, s] : sources_)
        if (s.channel >= 0) taken[static_cast<size_t>(s.channel)] = true;
    auto free = std::find(taken.begin(), taken.end(), false);
    if (free != taken.end()) {
        source.channel = static_cast<int>(free - taken.begin());
    } else {
        // More sources than reserved channels: reserve more (the one-shot pool keeps its size).
        source.channel = sourceChannels_;
        sourceChannels_ *= 2;
        mix_->AllocateChannels(sourceChannels_ + kOneShotChannels);
        mix_->ReserveChannels(sourceChannels_);
    }
    return source.channel;
}

void MixerAudio::PlayOneShot(engine::AudioClipId clip, float volume) {
    if (record_ && clip.Valid()) started_.push_back(clip);
    if (Holding()) {
        heldOneShots_.emplace_back(clip, volume);
        return;
    }
    StartOneShot(clip, volume);
}

void MixerAudio::StartOneShot(engine::AudioClipId clip, float volume) {
    EnsureOpen();
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    // Channel -1 asks for any free unreserved channel, so a one-shot does not take a source's
    // channel; if none is free, the sound is dropped.
    int channel = mix_->PlayChannelTimed(-1, chunk, 0, -1);
    if (channel >= 0) mix_->Volume(channel, MixVolume(volume));
}

void MixerAudio::Play(int source, engine::AudioClipId clip, float volume, bool loop) {
    if (record_ && clip.Valid()) started_.push_back(clip);
    Source& s = sources_[source];
    if (s.streamed) StopStream();  // play from the start, whatever it plays now
    s.clip = clip;
    s.volume = volume;
    s.loop = loop;
    s.playing = clip.Valid();
    // A second Play while held replaces the first, since only the source's latest clip, volume and
    // loop are kept; held one-shots queue up instead.
    s.held = Holding();
    if (!s.held) Start(source, s);
}

void MixerAudio::Start(int source, Source& s) {
    EnsureOpen();
    if (PlayStreamed(source, s)) return;
    Mix_Chunk* chunk = Chunk(s.clip);
    int channel = ChannelFor(s);
    if (channel < 0) return;
    // Halting comes before the check for a missing clip, so playing one that cannot be loaded
    // still silences what the source played before.
    mix_->HaltChannel(channel);  // play from the start
    if (!chunk) return;
    mix_->Volume(channel, MixVolume(s.volume));
    mix_->PlayChannelTimed(channel, chunk, s.loop ? -1 : 0, -1);
}

void MixerAudio::Stop(int source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.playing = false;
    it->second.held = false;
    if (it->second.streamed) StopStream();
    if (it->second.channel >= 0) mix_->HaltChannel(it->second.channel);
}

void MixerAudio::SetVolume(int source, float volume) {
    // Creates the source if it is new. While a sound is held, the stored volume is what it will
    // start with.
    Source& s = sources_[source];
    s.volume = volume;
    if (s.streamed) {
        std::lock_guard lock(music_->lock);
        music_->volume = MixVolume(volume);
    }
    if (s.channel >= 0) mix_->Volume(s.channel, MixVolume(volume));
}

// A streamed source is judged by the stream's own flag, which a decoding fault clears, since it
// plays on no channel.
bool MixerAudio::IsPlaying(int source) const {
    auto it = sources_.find(source);
    if (it == sources_.end() || !it->second.playing) return false;
    const Source& s = it->second;
    if (s.streamed) {
        std::lock_guard lock(music_->lock);
        return music_->playing;
    }
    if (open_ && s.channel >= 0 && chunks_.contains(s.clip.id)) return mix_->Playing(s.channel) != 0;
    // No device or no decodable clip: a loop "plays" until stopped, a single play is over at once.
    return s.loop;
}

int MixerAudio::StreamVolume() const {
    std::lock_guard lock(music_->lock);
    return music_->volume;
}

bool MixerAudio::StreamPaused() const {
    std::lock_guard lock(music_->lock);
    return music_->paused;
}

bool MixerAudio::Streams(int source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.streamed;
}

int MixerAudio::ChannelOf(int source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? -1 : it->second.channel;
}

std::vector<engine::AudioClipId> MixerAudio::PlayingClips() const {
    std::vector<std::pair<int, engine::AudioClipId>> playing;
    for (const auto& [id, s] : sources_)
        if (IsPlaying(id)) playing.emplace_back(id, s.clip);
    // Sorted by source id, so the result does not depend on the order of the container. Two
    // sources playing one clip list it twice, and one-shots are not included.
    std::sort(playing.begin(), playing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::AudioClipId> clips;
    for (const auto& [id, clip] : playing) clips.push_back(clip);
    return clips;
}

}  // namespace sdl
