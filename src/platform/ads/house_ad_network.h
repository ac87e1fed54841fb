// The banner-and-interstitial stand-in: house banners as strips, house interstitials as cards.
#pragma once

#include <memory>

#include "engine/ads.h"
#include "platform/ads/house_ads.h"

namespace ads {

// Each ad it creates shares the book, so ads outlive the network without trouble and see later
// changes to the settings.
class HouseAdNetwork : public engine::AdNetwork {
public:
    explicit HouseAdNetwork(std::shared_ptr<HouseAdBook> book) : book_(std::move(book)) {}

    std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& unit) override;
    // Creating a banner requests nothing; after LoadAd succeeds it appears unless hidden.
    std::shared_ptr<engine::BannerAd> CreateBanner(const std::string& unit, engine::AdSize size, engine::AdPosition position) override;
    engine::AdSize AnchoredAdaptiveBannerSize(int width) override;
    float DeviceScale() override;

private:
    std::shared_ptr<HouseAdBook> book_;
};

}  // namespace ads
