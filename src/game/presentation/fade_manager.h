// Every scene change: a black overlay fades in over `interval`, the scene is loaded, and the
// overlay fades out over the same interval. The overlay is drawn in the GUI pass, above
// everything, and does not block taps.
#pragma once

#include <memory>
#include <string>

#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/texture.h"
#include "game/state/singleton_component.h"

namespace game {

class FadeManager : public SingletonComponent<FadeManager> {
public:
    static void Describe(engine::ClassInfo<FadeManager>& c);

    std::unique_ptr<engine::Texture> blackTexture;
    float fadeAlpha = 0;
    bool isFading = false;

    void Awake() override;
    void OnGui(engine::Gui& gui) override;

    void LoadLevel(const std::string& scene, float interval);
    std::unique_ptr<engine::StepRoutine> TransScene(const std::string& scene, float interval);
};

// LoadLevel on the live FadeManager, looked up at the call; no scene change when there is none
// (the lookup has logged it). What every scene change of the game goes through.
inline void LoadLevel(const std::string& scene, float interval) {
    if (FadeManager* fade = FadeManager::Instance()) fade->LoadLevel(scene, interval);
}

}  // namespace game
