/*
 * Plays an ad network with local pictures. A load is noted in the shared book, waits on the
 * engine's timer and then succeeds or fails by the settings and the connection. Both ad classes go
 * through StartLoad, which needs their unit, loaded, destroyed and loadSerial members and a Loaded
 * method. An interstitial is loaded, then shown, and holds the book's single full-screen slot
 * until its card closes, while a banner puts up its own strip. The ads must be owned by a
 * shared_ptr, because loading and showing call shared_from_this.
 */
#include "platform/ads/house_ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/life.h"
#include "platform/ads/house_ad_card.h"

namespace ads {

namespace {

constexpr const char* kBannerPicture = "art/consent/house_banner.webp";
constexpr const char* kInterstitialPicture = "art/consent/house_interstitial.webp";

bool Reachable() { return engine::Engine::Current().Device().NetworkReachable(); }

// A load finishes after the book's delay; a newer load or a destroy makes an older one void.
template <class State>
void StartLoad(const std::shared_ptr<State>& state, const std::shared_ptr<HouseAdBook>& book, const char* kind,
               const engine::AdRequest& request) {
    // Recorded before the destroyed check, so a request on a destroyed ad still appears in the
    // book.
    book->records.push_back({"ads", kind, state->unit, request.extras});
    if (state->destroyed) return;
    state->loaded = false;
    // Two quick loads get serials 1 and 2; the first callback then finds 2 and gives up, leaving
    // the result to the second. The weak pointer keeps a waiting load from holding the ad alive.
    unsigned serial = ++state->loadSerial;
    std::weak_ptr<State> weak = state;
    engine::Engine::Current().After(book->settings.loadDelay, [weak, book, serial] {
        auto s = weak.lock();
        if (!s || s->destroyed || s->loadSerial != serial) return;
        // Settings and connection are read when the delay ends, not at the request. A failed load
        // just leaves loaded false; no handler is told.
        s->loaded = book->settings.fill && Reachable();
        if (s->loaded) s->Loaded();
    });
}

class HouseInterstitial : public engine::InterstitialAd, public std::enable_shared_from_this<HouseInterstitial> {
public:
    HouseInterstitial(std::shared_ptr<HouseAdBook> book, std::string unitName) : unit(std::move(unitName)), book_(std::move(book)) {}

    void OnClosed(std::function<void()> handler) override { closed_ = std::move(handler); }
    void OnFailedToShow(std::function<void()> handler) override { failedToShow_ = std::move(handler); }
    void LoadAd(const engine::AdRequest& request) override { StartLoad(shared_from_this(), book_, "interstitial", request); }
    bool IsLoaded() const override { return loaded && !destroyed; }

    void Show() override {
        // The slot is shared with the video cards, so one of those also blocks this. A loaded ad
        // refused for that reason stays loaded and can be shown later. The failure handler runs
        // from the loop, not inside Show.
        if (!IsLoaded() || book_->fullScreenShowing) {
            if (failedToShow_) engine::Engine::Current().After(0, failedToShow_);
            return;
        }
        loaded = false;  // each loaded interstitial shows once
        book_->fullScreenShowing = true;
        // The card holds the ad, so it closes properly even if its requester has gone.
        ShowFullScreenCard(engine::Engine::Current(), kInterstitialPicture, "Another room is waiting", 0,
                           [self = shared_from_this()] { self->Closed(); });
    }

    // A card already on screen stays up, and still frees the slot when it closes.
    void Destroy() override {
        destroyed = true;
        loaded = false;
    }

    // StartLoad calls this on both ad types; an interstitial has nothing to do until Show.
    void Loaded() {}

    std::string unit;
    bool loaded = false, destroyed = false;
    unsigned loadSerial = 0;

private:
    void Closed() {
        // Freed before the handler is queued, and even without one, so the handler can show
        // another full-screen ad.
        book_->fullScreenShowing = false;
        if (!closed_) return;
        // Delivered from the loop, not from inside the card's close.
        engine::Engine::Current().After(0, closed_);
    }

    std::shared_ptr<HouseAdBook> book_;
    std::function<void()> closed_, failedToShow_;
};

class HouseBanner : public engine::BannerAd, public std::enable_shared_from_this<HouseBanner> {
public:
    HouseBanner(std::shared_ptr<HouseAdBook> book, std::string unitName, engine::AdSize size, engine::AdPosition position)
        : unit(std::move(unitName)), book_(std::move(book)), size_(size), position_(position) {}
    // The banner goes with the last holder of its handle (its placement, with the scene).
    ~HouseBanner() override { RemoveStrip(); }

    void LoadAd(const engine::AdRequest& request) override { StartLoad(shared_from_this(), book_, "banner", request); }
    // Before the load is done this only records the wish; Loaded then puts the strip up.
    void Show() override {
        if (destroyed) return;
        visible_ = true;
        if (loaded) PutStrip();
    }
    // The ad stays loaded, so a later Show brings the strip back without a new request.
    void Hide() override {
        visible_ = false;
        RemoveStrip();
    }
    void Destroy() override {
        destroyed = true;
        loaded = false;
        RemoveStrip();
    }

    // Like the phone networks' banners, a loaded banner appears without a show call.
    void Loaded() {
        if (visible_) PutStrip();
    }

    std::string unit;
    bool loaded = false, destroyed = false;
    unsigned loadSerial = 0;

private:
    void PutStrip() {
        // A live strip is kept, so repeated Show calls or a reload never stack a second one.
        if (!strip_.Get()) strip_ = engine::Ref<engine::GameObject>(&ShowBannerStrip(engine::Engine::Current(), kBannerPicture, size_, position_));
    }
    void RemoveStrip() {
        // The strip may already have been destroyed elsewhere. Clearing the reference lets the
        // next PutStrip build a new one.
        if (auto* s = strip_.Get(); s && !s->IsDestroyed()) s->Destroy();
        strip_ = {};
    }

    std::shared_ptr<HouseAdBook> book_;
    engine::AdSize size_;
    engine::AdPosition position_;
    bool visible_ = true;
    engine::Ref<engine::GameObject> strip_;
};

}  // namespace

std::shared_ptr<engine::InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& unit) {
    return std::make_shared<HouseInterstitial>(book_, unit);
}

std::shared_ptr<engine::BannerAd> HouseAdNetwork::CreateBanner(const std::string& unit, engine::AdSize size,
                                                              engine::AdPosition position) {
    return std::make_shared<HouseBanner>(book_, unit, size, position);
}

// A width of 360 gives 54; 320 gives 48, raised to 50; 800 gives 120, cut to 90. A negative width
// becomes 0, which ShowBannerStrip turns into a strip of no height.
engine::AdSize HouseAdNetwork::AnchoredAdaptiveBannerSize(int width) {
    // Portrait phones: about a sixth of the width, within the usual 50 to 90 dp.
    int height = std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90);
    return {std::max(width, 0), height};
}

float HouseAdNetwork::DeviceScale() { return engine::Engine::Current().Device().DeviceScale(); }

}  // namespace ads
