/*
 * Both placements take the same path: Start picks one of two requests, each passes bannerView to
 * RequestBannerInto, and the show and hide handlers later act on that handle. The classes differ
 * in ad unit and screen edge, so a change to one usually belongs in the other too.
 */
#include "game/consent_ads/ad_banners.h"

#include "game/consent_ads/ad_requests.h"
#include "game/consent_ads/ad_settings.h"

namespace game {

namespace {

void ShowBanner(const std::shared_ptr<engine::BannerAd>& banner) {
    // An empty handle is ignored, so a show that comes before the request does nothing.
    if (banner) banner->Show();
}

// The handle stays: a destroyed banner ignores a later show.
void HideBanner(const std::shared_ptr<engine::BannerAd>& banner) {
    if (!banner) return;
    banner->Hide();
    banner->Destroy();
}

}  // namespace

// ---- AdBannerFooter

void AdBannerFooter::Describe(engine::ClassInfo<AdBannerFooter>& c) {
    // Scenes bind by these strings, so they must stay even if a method is renamed.
    c.handler("FooterShow", &AdBannerFooter::FooterShow);
    c.handler("FooterHide", &AdBannerFooter::FooterHide);
}

void AdBannerFooter::Start() {
    // Consent is read once, here; a later change does not affect the banner already requested.
    if (ConsentAgreed())
        GdRequestBanner2();
    else
        RequestBanner2();
}

void AdBannerFooter::FooterShow() { ShowBanner(bannerView); }
void AdBannerFooter::FooterHide() { HideBanner(bannerView); }

void AdBannerFooter::GdRequestBanner2() {
    RequestBannerInto(bannerView, settings::kFooterBannerUnit, engine::AdPosition::Bottom, NonPersonalisedAdRequest());
}

void AdBannerFooter::RequestBanner2() {
    // Differs from GdRequestBanner2 just in the ad request; unit and position must stay alike.
    RequestBannerInto(bannerView, settings::kFooterBannerUnit, engine::AdPosition::Bottom, DefaultAdRequest());
}

// ---- AdBannerHeader

void AdBannerHeader::Describe(engine::ClassInfo<AdBannerHeader>& c) {
    c.handler("HeaderShow", &AdBannerHeader::HeaderShow);
    c.handler("HeaderHide", &AdBannerHeader::HeaderHide);
}

void AdBannerHeader::Start() {
    if (ConsentAgreed())
        GdRequestBanner1();
    else
        RequestBanner1();
}

void AdBannerHeader::HeaderShow() { ShowBanner(bannerView); }
void AdBannerHeader::HeaderHide() { HideBanner(bannerView); }

void AdBannerHeader::GdRequestBanner1() {
    RequestBannerInto(bannerView, settings::kHeaderBannerUnit, engine::AdPosition::Top, NonPersonalisedAdRequest());
}

void AdBannerHeader::RequestBanner1() {
    RequestBannerInto(bannerView, settings::kHeaderBannerUnit, engine::AdPosition::Top, DefaultAdRequest());
}

}  // namespace game
