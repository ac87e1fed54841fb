// Stand-ins for the three ad networks: they show the maker's own house ads as local cards.
// Loads finish after a short delay and fail when the settings say so or the network is down;
// every request is recorded with its extras, so tests and scripts can see how the game asked.
//
//   ads::HouseAds ads;                       // wire &ads into engine::Services::ads
//   ads.settings.fill = false;               // every load from now on fails
//   ads.Records().back().extras.at("npa");   // how the last request was made
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads.h"

namespace ads {

struct HouseAdSettings {
    float loadDelay = 1.0f;      // seconds a load (or a video's fetch) takes
    bool fill = true;            // false: banner and interstitial loads fail
    bool videoFill = true;       // false: the video network's zone never becomes available
    bool serviceFill = true;     // false: the video service is never ready
    float videoLength = 5.0f;    // seconds before a video card can be closed
};

// One call the game made on a network.
struct AdRecord {
    std::string network;  // "ads", "video" or "service"
    std::string call;     // "interstitial", "banner", "start", "show"
    std::string unit;     // ad unit, media identifier or zone
    std::map<std::string, std::string> extras;
};

// What the networks share: the settings and the record of calls.
struct HouseAdBook {
    HouseAdSettings settings;
    std::vector<AdRecord> records;
    bool fullScreenShowing = false;
};

class HouseAdNetwork;
class HouseVideoNetwork;
class HouseVideoService;

class HouseAds : public engine::AdServices {
public:
    HouseAds();
    ~HouseAds() override;

    engine::AdNetwork& Network() override;
    engine::VideoAdNetwork& Videos() override;
    engine::VideoAdService& VideoService() override;

    HouseAdSettings& Settings() { return book_->settings; }
    const std::vector<AdRecord>& Records() const { return book_->records; }
    // An interstitial or video card is on screen.
    bool FullScreenShowing() const { return book_->fullScreenShowing; }

private:
    std::shared_ptr<HouseAdBook> book_;
    std::unique_ptr<HouseAdNetwork> network_;
    std::unique_ptr<HouseVideoNetwork> videos_;
    std::unique_ptr<HouseVideoService> service_;
};

}  // namespace ads
