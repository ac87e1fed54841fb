// The ad networks behind the game's ad placements: a network for banners and interstitials, a
// second network for video ads (zones, started with a media identifier) and a third video-ad
// service that starts itself. The game builds requests and holds the handles; a back end serves
// them (here the house-ad stand-ins of platform/ads).
//
// Handles are shared: a delayed show may keep an interstitial alive after the component that
// requested it has gone with its scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Extras are key-value pairs the network reads ("npa" = "1" asks for non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// In density-independent units.
struct AdSize {
    int width = 0;
    int height = 0;
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // Called after the shown ad was closed, from a later step of the main loop, never from inside
    // the network's own call.
    virtual void OnClosed(std::function<void()> handler) = 0;
    // Called the same way when a show is refused (nothing loaded, or another full-screen ad is
    // up); no closed notification follows a refused show.
    virtual void OnFailedToShow(std::function<void()> handler) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A destroyed banner ignores every later call.
    virtual void Destroy() = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) = 0;
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& unit, AdSize size, AdPosition position) = 0;
    // The anchored adaptive banner size for the current orientation and a width in dp.
    virtual AdSize AnchoredAdaptiveBannerSize(int width) = 0;
    // Pixels per density-independent unit.
    virtual float DeviceScale() = 0;
};

class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    virtual void Start(const std::string& mediaId) = 0;
    virtual bool CanShow(const std::string& zone) = 0;
    virtual void Show(const std::string& zone) = 0;
};

class VideoAdService {
public:
    virtual ~VideoAdService() = default;
    virtual bool IsReady() = 0;
    virtual void Show() = 0;
};

class AdServices {
public:
    virtual ~AdServices() = default;
    virtual AdNetwork& Network() = 0;
    virtual VideoAdNetwork& Videos() = 0;
    virtual VideoAdService& VideoService() = 0;
};

}  // namespace engine
