// The two banner placements: requested once when they start (non-personalised for players who
// agreed in the consent region); the show and hide methods are bound in the scenes. A hidden
// banner is destroyed and not requested again while its placement lives.
#pragma once

#include <memory>

#include "engine/ads.h"
#include "engine/class_info.h"
#include "engine/component.h"

namespace game {

// ---- AdBannerFooter: bottom of the screen
class AdBannerFooter : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AdBannerFooter>& c);

    std::shared_ptr<engine::BannerAd> bannerView;

    void Start() override;
    void FooterShow();
    void FooterHide();

private:
    void GdRequestBanner2();
    void RequestBanner2();
};

// ---- AdBannerHeader: top of the screen
class AdBannerHeader : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AdBannerHeader>& c);

    std::shared_ptr<engine::BannerAd> bannerView;

    void Start() override;
    void HeaderShow();
    void HeaderHide();

private:
    void GdRequestBanner1();
    void RequestBanner1();
};

}  // namespace game
