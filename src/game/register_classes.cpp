#include "game/register_classes.h"

#include "game/consent_ads/ad_banners.h"
#include "game/consent_ads/ad_interstitials.h"
#include "game/consent_ads/ad_video.h"
#include "game/consent_ads/country_picker.h"
#include "game/consent_ads/gdpr_system.h"
#include "game/presentation/fade_manager.h"
#include "game/presentation/splash_move.h"
#include "game/state/flag_manager.h"

namespace game {

void RegisterGameClasses(engine::ClassRegistry& r) {
    // state
    r.Register<FlagManager>("FlagManager");
    r.Register<GdManager>("GdManager");
    // presentation
    r.Register<FadeManager>("FadeManager");
    r.Register<splashMove>("splashMove");
    // consent_ads
    r.Register<gdprSystem>("gdprSystem");
    r.Register<CountryPicker>("CountryPicker");
    r.Register<AdBannerHeader>("AdBannerHeader");
    r.Register<AdBannerFooter>("AdBannerFooter");
    r.Register<AdInterstitialBG>("AdInterstitialBG");
    r.Register<AdInterstitialEnd>("AdInterstitialEnd");
    r.Register<AdVideo>("AdVideo");
}

}  // namespace game
