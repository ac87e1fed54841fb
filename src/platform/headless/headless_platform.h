// The back end without a window or sound card: it records what the game plays and opens, and
// answers device questions from settings a test or a script controls. Platform holds one of
// each and is the one place the headless services are put together.
//
//   headless::Platform platform;
//   store::MemoryStore store;
//   engine::Engine e(platform.Services(store), classes, scenes, assets);
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/log_tail.h"
#include "engine/engine.h"
#include "engine/platform.h"

namespace headless {

struct AudioEvent {
    enum class Kind { OneShot, Play, Stop, Volume };
    Kind kind;
    int source = 0;
    engine::AudioClipId clip;
    float volume = 1;
    bool loop = false;
};

class RecordingAudio : public engine::AudioOutput {
public:
    void PlayOneShot(engine::AudioClipId clip, float volume) override;
    void Play(int source, engine::AudioClipId clip, float volume, bool loop) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    bool IsPlaying(int source) const override;

    const std::vector<AudioEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    float SourceVolume(int source) const;
    // Clips of the sources playing now.
    std::vector<engine::AudioClipId> PlayingClips() const;

private:
    std::vector<AudioEvent> events_;
    std::map<int, bool> playing_;
    std::map<int, engine::AudioClipId> clips_;
    std::map<int, float> volumes_;
};

class ScriptedDevice : public engine::DeviceServices {
public:
    bool network = true;
    engine::Language language = engine::Language::English;
    bool phone = false;
    engine::Vec2 screen{1080, 1920};
    engine::Rect safeArea{0, 0, 1080, 1920};
    float scale = 2.625f;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    // The player's clipboard (the driver's "clipboard" command); none: the platform has none.
    std::optional<std::string> clipboard = std::string();

    bool NetworkReachable() override { return network; }
    engine::Language SystemLanguage() override { return language; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void Quit() override { quitRequested = true; }
    bool IsPhone() const override { return phone; }
    engine::Vec2 ScreenSize() const override { return screen; }
    engine::Rect SafeArea() const override { return safeArea; }
    float DeviceScale() const override { return scale; }
    bool GiveText(const std::string& text) override {
        if (!clipboard) return false;
        clipboard = text;
        return true;
    }
    std::optional<std::string> TakeText(const std::string&) override { return clipboard; }
};

// Fixed metrics: narrow cells for Latin text, square cells for CJK.
class FixedGlyphs : public engine::GlyphSource {
public:
    bool HasFamily(std::string_view family) const override { return family == "sans" || family == "cjk"; }
    engine::FontMetrics Metrics(std::string_view family, float size) override;
    engine::Glyph GetGlyph(std::string_view family, float size, char32_t codepoint) override;
};

class RecordingLog : public engine::LogSink {
public:
    explicit RecordingLog(bool echo = true) : echo_(echo) {}
    void Write(engine::LogGroup group, std::string_view line) override;
    // The last lines (see engine::LogTail).
    const std::vector<std::string>& Lines() const { return lines_.Lines(); }

private:
    bool echo_;
    engine::LogTail lines_;
};

// The headless services of one run: the game's sounds, device, glyphs and log.
struct Platform {
    explicit Platform(bool echoLog = true) : log(echoLog) {}
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    engine::Services Services(engine::KeyValueStore& store, engine::AdServices* ads = nullptr) {
        return {&audio, &device, &store, &glyphs, &log, ads};
    }

    RecordingAudio audio;
    ScriptedDevice device;
    FixedGlyphs glyphs;
    RecordingLog log;
};

}  // namespace headless
