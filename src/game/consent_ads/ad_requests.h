// What every ad placement shares: the consent answer decides how requests are made (players
// of the consent region who agreed get non-personalised ads), and the ad networks may be absent.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads.h"

namespace game {

// G[1]: the player is in the consent region and agreed to the advertising.
bool ConsentAgreed();

engine::AdRequest DefaultAdRequest();
engine::AdRequest NonPersonalisedAdRequest();

// The running engine's ad networks, or null when the platform has none.
engine::AdServices* AdNetworks();

// Destroys `handle`'s interstitial if there is one, then creates and loads a new one for `unit`,
// subscribed to its closed and refused-show notifications when they are given.
void RequestInterstitialInto(std::shared_ptr<engine::InterstitialAd>& handle, const std::string& unit,
                             const engine::AdRequest& request, std::function<void()> onClosed = {},
                             std::function<void()> onFailedToShow = {});

// Destroys `handle`'s banner if there is one, then creates and loads a new one across the
// screen's (safe) width at `position`. Logs the width it asks for.
void RequestBannerInto(std::shared_ptr<engine::BannerAd>& handle, const std::string& unit, engine::AdPosition position,
                       const engine::AdRequest& request);

// The banner width in density-independent units: the safe area's width (the screen's when the
// safe area has none) over the device scale, truncated.
int BannerWidth(float safeAreaWidth, float screenWidth, float deviceScale);

}  // namespace game
