#include "game/consent_ads/ad_interstitials.h"

#include "engine/engine.h"
#include "engine/life.h"
#include "game/consent_ads/ad_requests.h"
#include "game/consent_ads/ad_settings.h"
#include "game/presentation/fade_manager.h"
#include "game/presentation/shown.h"
#include "game/state/flags.h"

namespace game {

namespace {

constexpr float kShowDelay = 0.1f;     // after the return from the background
constexpr float kQuickFade = 0.3f;     // to the title with an ad
constexpr float kPlainFade = 2.0f;     // to the title without one

// Flag 150: a video ad has just been shown, so this return from the background shows no
// interstitial.
bool VideoJustShown() { return flag::IsSet(flag::kVideoAdShown); }
void ForgetVideo() { flag::Clear(flag::kVideoAdShown); }

bool Loaded(const std::shared_ptr<engine::InterstitialAd>& ad) { return ad && ad->IsLoaded(); }

}  // namespace

// ---- AdInterstitialBG

void AdInterstitialBG::Describe(engine::ClassInfo<AdInterstitialBG>& c) {
    c.field("Load1", &AdInterstitialBG::Load1);
    c.handler("insute", &AdInterstitialBG::insute);
    c.handler("HandleOnAdClosed", &AdInterstitialBG::HandleOnAdClosed);
}

void AdInterstitialBG::Awake() {
    ForgetVideo();
    Request();
}

void AdInterstitialBG::OnApplicationPause(bool paused) {
    if (paused) return;
    if (Loaded(interstitial) && !VideoJustShown()) {
        SetShown(Load1, true);
        Invoke("insute", kShowDelay);
        return;
    }
    // Also throws away an interstitial held back because a video has just played.
    ForgetVideo();
    Request();
}

void AdInterstitialBG::insute() {
    if (Loaded(interstitial)) {
        interstitial->Show();
        return;
    }
    // The ad went away in the meantime: the cover must not stay up with nothing to close it.
    SetShown(Load1, false);
    Request();
}

void AdInterstitialBG::HandleOnAdClosed() {
    SetShown(Load1, false);
    ForgetVideo();
    Request();
}

void AdInterstitialBG::HandleOnAdFailedToShow() {
    SetShown(Load1, false);
    Request();
}

void AdInterstitialBG::Request() {
    if (ConsentAgreed())
        GdRequestInterstitial2();
    else
        RequestInterstitial2();
}

void AdInterstitialBG::GdRequestInterstitial2() {
    RequestInterstitialInto(interstitial, settings::kBackgroundInterstitialUnit, NonPersonalisedAdRequest(),
                            Notification(&AdInterstitialBG::HandleOnAdClosed), Notification(&AdInterstitialBG::HandleOnAdFailedToShow));
}

void AdInterstitialBG::RequestInterstitial2() {
    RequestInterstitialInto(interstitial, settings::kBackgroundInterstitialUnit, DefaultAdRequest(),
                            Notification(&AdInterstitialBG::HandleOnAdClosed), Notification(&AdInterstitialBG::HandleOnAdFailedToShow));
}

// A notification after this placement has gone with its scene reaches nobody.
std::function<void()> AdInterstitialBG::Notification(void (AdInterstitialBG::*handler)()) {
    return [self = engine::Ref<AdInterstitialBG>(this), handler] {
        if (auto* c = self.Get(); c && !c->IsDestroyed()) (c->*handler)();
    };
}

// ---- AdInterstitialEnd

void AdInterstitialEnd::Describe(engine::ClassInfo<AdInterstitialEnd>& c) {
    c.handler("AdTitle", &AdInterstitialEnd::AdTitle);
    c.handler("AdEND", &AdInterstitialEnd::AdEND);
}

void AdInterstitialEnd::Awake() {
    if (ConsentAgreed())
        GdRequestInterstitial();
    else
        RequestInterstitial();
}

void AdInterstitialEnd::AdTitle() {
    if (!Loaded(interstitial)) {
        LoadLevel("title", kPlainFade);
        return;
    }
    LoadLevel("title", kQuickFade);
    // Due as the ending scene goes away: the call holds the ad itself, not this component.
    engine().After(kQuickFade, [ad = interstitial] { ad->Show(); });
}

void AdInterstitialEnd::AdEND() {
    if (interstitial) interstitial->Show();
}

void AdInterstitialEnd::GdRequestInterstitial() {
    RequestInterstitialInto(interstitial, settings::kEndInterstitialUnit, NonPersonalisedAdRequest());
}

void AdInterstitialEnd::RequestInterstitial() {
    RequestInterstitialInto(interstitial, settings::kEndInterstitialUnit, DefaultAdRequest());
}

}  // namespace game
