#include "platform/ads/house_ads.h"

#include "platform/ads/house_ad_network.h"
#include "platform/ads/house_video_ads.h"

namespace ads {

HouseAds::HouseAds()
    : book_(std::make_shared<HouseAdBook>()),
      network_(std::make_unique<HouseAdNetwork>(book_)),
      videos_(std::make_unique<HouseVideoNetwork>(book_)),
      service_(std::make_unique<HouseVideoService>(book_)) {}

// Defined here because unique_ptr needs the complete network types, which the header only
// declares.
HouseAds::~HouseAds() = default;

engine::AdNetwork& HouseAds::Network() { return *network_; }
engine::VideoAdNetwork& HouseAds::Videos() { return *videos_; }
engine::VideoAdService& HouseAds::VideoService() { return *service_; }

}  // namespace ads
