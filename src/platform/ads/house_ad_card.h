// What the house ads put on screen: a banner strip at the top or bottom of the canvas, and a
// full-screen card (interstitial or video) with a close button, kept above every scene.
#pragma once

#include <functional>
#include <string>

#include "engine/ads.h"
#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace ads {

// The card's own part: counts a video down before its close button appears, and closes.
class HouseAdCard : public engine::Component {
public:
    static constexpr const char* kClassName = "HouseAd";
    static constexpr const char* kCloseHandler = "Close";

    std::function<void()> onClose;
    float countdown = 0;  // seconds until the close button appears
    float length = 0;     // the whole countdown, for the progress bar
    engine::Text* countdownLabel = nullptr;
    engine::GameObject* closeButton = nullptr;
    engine::GameObject* progressBar = nullptr;  // grows from the left of the art's track

    void Update() override;
    void Close();
    // Seconds until the card's look next changes: the countdown's next second, or the progress
    // bar's next pixel on the screen, but no sooner than a video's next frame.
    double NextStepIn() const;
    static constexpr double kVideoFramesPerSecond = 30;

private:
    double PixelInCanvasUnits() const;
};

// `countdown` 0 shows the close button at once.
engine::GameObject& ShowFullScreenCard(engine::Engine& engine, const std::string& picture, const std::string& caption,
                                       float countdown, std::function<void()> onClose);

// A strip of `size` (dp) across the canvas width at the top or the bottom.
engine::GameObject& ShowBannerStrip(engine::Engine& engine, const std::string& picture, engine::AdSize size,
                                    engine::AdPosition position);

}  // namespace ads
