/*
 * Starts the video network and, on MoviePlay, shows at most one video, from the first source able
 * to serve it.
 */
#include "game/consent_ads/ad_video.h"

#include "game/consent_ads/ad_requests.h"
#include "game/consent_ads/ad_settings.h"
#include "game/state/flags.h"

namespace game {

void AdVideo::Describe(engine::ClassInfo<AdVideo>& c) { c.handler("MoviePlay", &AdVideo::MoviePlay); }

void AdVideo::Start() {
    if (auto* ads = AdNetworks()) ads->Videos().Start(settings::kVideoMediaId);
}

void AdVideo::MoviePlay() {
    auto* ads = AdNetworks();
    if (!ads) return;
    if (ads->Videos().CanShow(settings::kVideoZoneId) && !ConsentAgreed()) {
        // Set before the show, so code that runs while the video is up already sees it.
        flag::Set(flag::kVideoAdShown);
        ads->Videos().Show(settings::kVideoZoneId);
    } else if (ads->VideoService().IsReady()) {
        flag::Set(flag::kVideoAdShown);
        ads->VideoService().Show();
    }
}

}  // namespace game
