// A small world for tests: the game's classes (plus any test classes), scenes given as JSON text,
// the headless platform and an in-memory store, and an engine stepped at 60 frames a second.
//
//   TestWorld w;
//   w.AddScene("a", R"({"scene": "a", "objects": [...]})");
//   w.Start("a");
//   w.Frames(60);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "game/register_classes.h"
#include "platform/ads/house_ads.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/memory_store.h"

namespace testing_support {

inline constexpr float kFrame = 1.0f / 60.0f;

class TestWorld {
public:
    explicit TestWorld(const std::function<void(engine::ClassRegistry&)>& extraClasses = {},
                       std::string contentRoot = ROOMESCAPE_TEST_DATA_DIR)
        : assets_(std::move(contentRoot)) {
        game::RegisterGameClasses(classes_);
        if (extraClasses) extraClasses(classes_);
        scenes_ = std::make_unique<engine::SceneLibrary>(assets_, classes_);
    }

    // Checks the scene; a fault fails the test where it is added.
    void AddScene(const std::string& name, const std::string& json) {
        auto faults = scenes_->CheckText(name, json, name + ".json");
        for (const auto& f : faults) ADD_FAILURE() << f.Line();
    }

    engine::Engine& Start(const std::string& scene) {
        engine_ = std::make_unique<engine::Engine>(platform_.Services(store, &ads), classes_, *scenes_, assets_);
        engine_->LoadSceneNow(scene);
        return *engine_;
    }

    engine::Engine& E() { return *engine_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
    }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* o = engine_->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    const std::vector<std::string>& LogLines() const { return platform_.log.Lines(); }
    engine::SceneLibrary& Scenes() { return *scenes_; }
    engine::Assets& Assets() { return assets_; }

private:
    headless::Platform platform_{false};

public:
    headless::RecordingAudio& audio = platform_.audio;
    headless::ScriptedDevice& device = platform_.device;
    headless::FixedGlyphs& glyphs = platform_.glyphs;
    store::MemoryStore store;
    ads::HouseAds ads;

private:
    engine::Assets assets_;
    engine::ClassRegistry classes_;
    std::unique_ptr<engine::SceneLibrary> scenes_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
