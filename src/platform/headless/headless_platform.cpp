/*
 * Each sound call is kept as an event, and Play, Stop and SetVolume also update per-source maps,
 * so a test can ask either what happened or what holds now. A source counts as playing from Play
 * until Stop: no clock here ends a clip that would have run out. Glyph boxes come from the size
 * and the character's width class alone, which keeps layouts the same on every machine.
 */
#include "platform/headless/headless_platform.h"

#include <cstdio>

#include "engine/utf8.h"

namespace headless {

void RecordingAudio::PlayOneShot(engine::AudioClipId clip, float volume) {
    events_.push_back({AudioEvent::Kind::OneShot, 0, clip, volume, false});
}

void RecordingAudio::Play(int source, engine::AudioClipId clip, float volume, bool loop) {
    events_.push_back({AudioEvent::Kind::Play, source, clip, volume, loop});
    playing_[source] = true;
    clips_[source] = clip;
    volumes_[source] = volume;
}

void RecordingAudio::Stop(int source) {
    auto it = playing_.find(source);
    // Stopping a source that never played or has already stopped records no event.
    if (it == playing_.end() || !it->second) return;
    it->second = false;
    events_.push_back({AudioEvent::Kind::Stop, source, {}, 0, false});
}

void RecordingAudio::SetVolume(int source, float volume) {
    volumes_[source] = volume;
    events_.push_back({AudioEvent::Kind::Volume, source, {}, volume, false});
}

bool RecordingAudio::IsPlaying(int source) const {
    auto it = playing_.find(source);
    return it != playing_.end() && it->second;
}

std::vector<engine::AudioClipId> RecordingAudio::PlayingClips() const {
    std::vector<engine::AudioClipId> clips;
    // Play fills both maps together, so at() finds a clip for every source marked playing.
    for (const auto& [source, playing] : playing_)
        if (playing) clips.push_back(clips_.at(source));
    return clips;
}

float RecordingAudio::SourceVolume(int source) const {
    auto it = volumes_.find(source);
    // A source that was never given a volume reads as full volume.
    return it == volumes_.end() ? 1.0f : it->second;
}

engine::FontMetrics FixedGlyphs::Metrics(std::string_view, float size) { return {size * 0.8f, size * 1.2f}; }

engine::Glyph FixedGlyphs::GetGlyph(std::string_view, float size, char32_t cp) {
    engine::Glyph g;
    // At size 20 a wide character advances 20 and a narrow one 11.
    g.advance = engine::IsWideCodepoint(cp) ? size : size * 0.55f;
    if (cp == ' ' || cp == '\n') return g;
    g.x0 = size * 0.05f;
    g.x1 = g.advance - size * 0.05f;
    g.y0 = -size * 0.7f;
    g.y1 = size * 0.1f;
    g.u1 = g.v1 = 1;
    return g;
}

void RecordingLog::Write(engine::LogGroup group, std::string_view line) {
    lines_.Add(line);
    if (echo_) {
        const char* tag = group == engine::LogGroup::Content ? "content: " : group == engine::LogGroup::Engine ? "engine: " : "";
        // A string_view need not end in a zero, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
}

}  // namespace headless
