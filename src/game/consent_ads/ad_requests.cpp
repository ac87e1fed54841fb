/*
 * Builds ad requests and replaces the ad behind a placement's handle. The caller owns the shared
 * handle and passes it by reference, so the new ad takes the old one's place there. Both replacing
 * functions reach the networks through AdNetworks and create nothing when it gives null.
 * ConsentAgreed only reports the answer; picking the matching request is left to the caller.
 */
#include "game/consent_ads/ad_requests.h"

#include "engine/engine.h"
#include "game/state/flags.h"

namespace game {

bool ConsentAgreed() { return flag::IsConsentSet(flag::kNonPersonalisedAds); }

engine::AdRequest DefaultAdRequest() { return {}; }

engine::AdRequest NonPersonalisedAdRequest() {
    engine::AdRequest request;
    request.extras["npa"] = "1";
    return request;
}

engine::AdServices* AdNetworks() { return engine::Engine::Current().Ads(); }

void RequestInterstitialInto(std::shared_ptr<engine::InterstitialAd>& handle, const std::string& unit,
                             const engine::AdRequest& request, std::function<void()> onClosed,
                             std::function<void()> onFailedToShow) {
    if (handle) handle->Destroy();
    auto* ads = AdNetworks();
    if (!ads) return;
    handle = ads->Network().CreateInterstitial(unit);
    // Callbacks are attached before LoadAd, so none is missed once loading starts; an empty
    // function is not attached.
    if (onClosed) handle->OnClosed(std::move(onClosed));
    if (onFailedToShow) handle->OnFailedToShow(std::move(onFailedToShow));
    handle->LoadAd(request);
}

// A safe area 1080 wide at scale 2.5 gives 432; at scale 0 it gives 1080. The negated scale test
// also catches NaN.
int BannerWidth(float safeAreaWidth, float screenWidth, float deviceScale) {
    float pixels = safeAreaWidth > 0 ? safeAreaWidth : screenWidth;
    // A platform that reports no scale is taken as one pixel per unit rather than dividing by 0.
    if (!(deviceScale > 0)) deviceScale = 1;
    return static_cast<int>(pixels / deviceScale);
}

void RequestBannerInto(std::shared_ptr<engine::BannerAd>& handle, const std::string& unit, engine::AdPosition position,
                       const engine::AdRequest& request) {
    if (handle) handle->Destroy();
    auto& e = engine::Engine::Current();
    auto* ads = e.Ads();
    if (!ads) return;
    auto& device = e.Device();
    int width = BannerWidth(device.SafeArea().w, device.ScreenSize().x, ads->Network().DeviceScale());
    e.Log(engine::LogGroup::Game, "requesting width: " + std::to_string(width));
    auto size = ads->Network().AnchoredAdaptiveBannerSize(width);
    handle = ads->Network().CreateBanner(unit, size, position);
    handle->LoadAd(request);
}

}  // namespace game
