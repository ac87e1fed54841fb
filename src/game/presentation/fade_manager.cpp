/*
 * Changes scenes behind a black overlay. LoadLevel starts a routine on the manager, which survives
 * scene loads; the routine raises fadeAlpha, loads the scene and lowers fadeAlpha again, while
 * OnGui draws the overlay from isFading and fadeAlpha. The routine keeps a plain pointer to the
 * manager, so the manager must outlive the load in the middle.
 */
#include "game/presentation/fade_manager.h"

#include <algorithm>

#include "engine/gui.h"
#include "game/presentation/access_settings.h"

namespace game {

namespace {

// time / interval, clamped. An interval of 0 counts as already past, so a cut shows the old
// scene black for its one fade-out frame and the new one clear.
float Progress(float time, float interval) {
    if (interval <= 0) return 1;
    return std::clamp(time / interval, 0.0f, 1.0f);
}

// Step returns true to be called again and false when done. Phases fall through, so a new phase
// sets its first alpha in the same step that ends the old one.
class TransSceneRoutine : public engine::StepRoutine {
public:
    TransSceneRoutine(FadeManager& fade, std::string scene, float interval)
        : fade_(&fade), scene_(std::move(scene)), interval_(interval) {}

    bool Step() override {
        auto& e = engine::Engine::Current();
        switch (step_) {
            case Phase::Start:
                fade_->isFading = true;
                time_ = 0;
                step_ = Phase::FadingOut;
                [[fallthrough]];
            case Phase::FadingOut:
                // With an interval of 0.5 and frames of 0.25 s, alpha goes 0, 0.5, 1, and the
                // fourth step loads the scene.
                if (time_ <= interval_) {
                    fade_->fadeAlpha = Progress(time_, interval_);
                    time_ += e.Time().deltaTime;
                    return true;
                }
                e.LoadScene(scene_);
                // Restarting the clock makes the first fade-in alpha 1, so the new scene begins
                // fully covered.
                time_ = 0;
                step_ = Phase::FadingIn;
                [[fallthrough]];
            case Phase::FadingIn:
                if (time_ <= interval_) {
                    fade_->fadeAlpha = 1 - Progress(time_, interval_);
                    time_ += e.Time().deltaTime;
                    return true;
                }
                // Stops OnGui from drawing.
                fade_->isFading = false;
                step_ = Phase::Finished;
                return false;
            case Phase::Finished:
                return false;
        }
        return false;
    }

private:
    enum class Phase { Start, FadingOut, FadingIn, Finished };
    FadeManager* fade_;
    std::string scene_;
    float interval_;
    float time_ = 0;
    Phase step_ = Phase::Start;
};

}  // namespace

void FadeManager::Describe(engine::ClassInfo<FadeManager>&) {}

void FadeManager::Awake() {
    if (Instance() != this) {
        // Removes the duplicate component and leaves its object in the scene.
        Destroy();
        return;
    }
    engine().DontDestroyOnLoad(gameObject());
    blackTexture = std::make_unique<engine::Texture>(32, 32);
    blackTexture->SetPixel(0, 0, engine::Color{1, 1, 1, 1});
    blackTexture->Apply();
}

void FadeManager::OnGui(engine::Gui& gui) {
    if (!isFading || !blackTexture) return;
    // The black and the fade both come from this tint, not from the texture.
    gui.color = engine::Color{0, 0, 0, fadeAlpha};
    gui.DrawTexture({0, 0, gui.ScreenWidth(), gui.ScreenHeight()}, *blackTexture);
}

void FadeManager::LoadLevel(const std::string& scene, float interval) {
    engine().StartRoutine(*this, TransScene(scene, interval));
}

std::unique_ptr<engine::StepRoutine> FadeManager::TransScene(const std::string& scene, float interval) {
    // Calm motion: no fade lasts longer than this; the scene still changes at the fade's peak.
    constexpr float kCalmFade = 0.2f;
    // An interval of 1 becomes 0.2, while a cut of 0 stays 0. The option is read once, when the
    // routine is made.
    if (AccessSettings::Calm()) interval = std::min(interval, kCalmFade);
    return std::make_unique<TransSceneRoutine>(*this, scene, interval);
}

}  // namespace game
