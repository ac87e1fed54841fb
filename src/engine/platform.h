// What the engine needs from the machine it runs on. The desktop (SDL) and headless back ends
// implement these; the engine and the game see nothing else of the platform.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ids.h"
#include "engine/math.h"

namespace engine {

// Sound output. One-shots mix freely; each looping source has a channel of its own.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayOneShot(AudioClipId clip, float volume) = 0;
    virtual void Play(int source, AudioClipId clip, float volume, bool loop) = 0;
    virtual void Stop(int source) = 0;
    virtual void SetVolume(int source, float volume) = 0;
    virtual bool IsPlaying(int source) const = 0;
};

struct StoreEntry {
    std::string key;
    std::int32_t value = 0;
    bool operator==(const StoreEntry&) const = default;
};

// Why a save was not kept, as the player is told: the storage is full, the system does not let
// the game write there, another copy of the game (a window, a tab) holds the save, or the write
// failed for another reason.
enum class SaveFailure { Failed, Full, NotAllowed, OtherCopy };

// Persistent integers under string keys.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<std::int32_t> Read(std::string_view key) = 0;
    // Why the last Read (or Dump) could not say what the store holds (the disk failed it); empty
    // when it could, and then nothing from Read means a key never written.
    virtual const std::string& ReadFault() const {
        static const std::string none;
        return none;
    }
    // Writes every entry in one transaction: afterwards the store holds all of them or, when
    // this returns false, none (the previous values stay).
    virtual bool WriteAll(std::span<const StoreEntry> entries) = 0;
    // The same write, its outcome told to `done`: at once here; a store whose commit ends later
    // (a browser's) calls it from a later frame, once the data is safe or the write has failed.
    // What the last WriteAll that returned true could not promise (the system did not confirm it
    // would outlast a power cut), for the log; empty when nothing.
    virtual const std::string& WriteCaveat() const {
        static const std::string none;
        return none;
    }
    virtual void WriteAllThen(std::span<const StoreEntry> entries, std::function<void(bool)> done) {
        done(WriteAll(entries));
    }
    virtual std::vector<StoreEntry> Dump() = 0;
    // Why the last write that failed was refused.
    virtual SaveFailure LastFailure() const { return SaveFailure::Failed; }
};

enum class Language { English, Japanese, Korean, ChineseTraditional, ChineseSimplified, Other };

// Parses a locale or language code: "ja", "ko_KR.UTF-8", "zh_TW", "zh-Hant", "en_GB"...
Language ParseLanguage(std::string_view code);

class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual bool NetworkReachable() = 0;
    virtual Language SystemLanguage() = 0;
    // Only addresses from the game's own settings come here.
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual bool IsPhone() const = 0;
    // Screen in pixels, its safe area (width 0 when the platform reports none) and the number of
    // pixels per density-independent unit.
    virtual Vec2 ScreenSize() const = 0;
    virtual Rect SafeArea() const = 0;
    virtual float DeviceScale() const = 0;
    // Whether the system asks for less motion (a browser's prefers-reduced-motion); the desktop
    // does not say.
    virtual bool PrefersReducedMotion() const { return false; }
    // The save code's way out and back in: text handed to the player to keep (the clipboard),
    // and text the player gives back (the clipboard, or the browser's own prompt). False and
    // nothing where the platform has no such thing.
    virtual bool GiveText(const std::string& text) {
        (void)text;
        return false;
    }
    // The same where the answer may come later (a browser's clipboard answers when the system
    // has taken the text or refused it): `done` is called once, with whether it was taken.
    virtual void GiveTextThen(const std::string& text, std::function<void(bool)> done) { done(GiveText(text)); }
    virtual std::optional<std::string> TakeText(const std::string& prompt) {
        (void)prompt;
        return std::nullopt;
    }
};

struct Glyph {
    float advance = 0;
    // Box of the visible glyph relative to the pen position on the baseline (y down).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Where the glyph lies in the back end's atlas page.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;
};

struct FontMetrics {
    float ascent = 0;
    float lineHeight = 0;
};

// Font faces by family name ("sans", "cjk"), at a size in canvas units.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual bool HasFamily(std::string_view family) const = 0;
    virtual FontMetrics Metrics(std::string_view family, float size) = 0;
    virtual Glyph GetGlyph(std::string_view family, float size, char32_t codepoint) = 0;
};

enum class LogGroup { Game, Engine, Content };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogGroup group, std::string_view line) = 0;
};

}  // namespace engine
