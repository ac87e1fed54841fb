// The two interstitial placements. AdInterstitialBG shows one when the app returns from the
// background (not right after a video ad), behind the loading cover Load1. AdInterstitialEnd
// shows one on the way from an ending back to the title.
#pragma once

#include <functional>
#include <memory>

#include "engine/ads.h"
#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

// ---- AdInterstitialBG: on returns from the background
class AdInterstitialBG : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AdInterstitialBG>& c);

    engine::GameObject* Load1 = nullptr;
    std::shared_ptr<engine::InterstitialAd> interstitial;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void insute();
    void HandleOnAdClosed();
    // The network refused the show (another full-screen ad is up): no close will come.
    void HandleOnAdFailedToShow();

private:
    void Request();
    void GdRequestInterstitial2();
    void RequestInterstitial2();
    std::function<void()> Notification(void (AdInterstitialBG::*handler)());
};

// ---- AdInterstitialEnd: between an ending and the title
class AdInterstitialEnd : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AdInterstitialEnd>& c);

    std::shared_ptr<engine::InterstitialAd> interstitial;

    void Awake() override;
    void AdTitle();
    void AdEND();

private:
    void GdRequestInterstitial();
    void RequestInterstitial();
};

}  // namespace game
