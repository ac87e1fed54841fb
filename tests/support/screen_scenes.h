// Scene pieces for tests of the screens and their sounds: the managers (flags, fade and a sound
// player holding the game's 40 effects), and the one-shots and loops heard so far by clip name.
// Worlds that use them read the built content folder, where the clips are.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace testing_support {

// A world on the built content folder, where the game's clips and pictures are.
struct ContentWorld : TestWorld {
    ContentWorld() : TestWorld({}, ROOMESCAPE_CONTENT_DIR) {}
};

inline std::string ManagerObjects() {
    std::string clips;
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "\"audio/se/se%02d.opus\"", i);
        clips += (i ? ", " : "") + std::string(name);
    }
    return R"({"name": "Flags", "components": [{"class": "FlagManager"}]},
        {"name": "Fade", "components": [{"class": "FadeManager"}]},
        {"name": "Sfx", "audio": {}, "components": [{"class": "AudioManager", "fields": {
            "AudioSource_SE": "Sfx", "clip": [)" + clips + "]}}]}";
}

// A scene of the managers and `objects` (a JSON list body).
inline std::string SceneWith(const std::string& name, const std::string& objects) {
    return R"({"scene": ")" + name + R"(", "objects": [)" + ManagerObjects() + (objects.empty() ? "" : ", ") + objects + "]}";
}

inline std::string ClipStem(TestWorld& w, engine::AudioClipId clip) {
    return std::filesystem::path(w.Assets().ClipPath(clip)).stem().string();
}

// Clips started (one-shots and sources) since the last call.
class Heard {
public:
    explicit Heard(TestWorld& w) : w_(w) {}
    std::vector<std::string> Take() {
        std::vector<std::string> names;
        const auto& events = w_.audio.Events();
        for (; taken_ < events.size(); ++taken_) {
            const auto& ev = events[taken_];
            if (ev.kind == headless::AudioEvent::Kind::OneShot || ev.kind == headless::AudioEvent::Kind::Play)
                names.push_back(ClipStem(w_, ev.clip));
        }
        return names;
    }
    std::vector<std::string> Playing() {
        std::vector<std::string> names;
        for (auto clip : w_.audio.PlayingClips()) names.push_back(ClipStem(w_, clip));
        return names;
    }

private:
    TestWorld& w_;
    size_t taken_ = 0;
};

using Names = std::vector<std::string>;

}  // namespace testing_support
