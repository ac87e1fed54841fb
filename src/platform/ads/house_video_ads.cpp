#include "platform/ads/house_video_ads.h"

#include "engine/engine.h"
#include "platform/ads/house_ad_card.h"

namespace ads {

namespace {

constexpr const char* kVideoPicture = "art/consent/house_video.webp";

double Now() { return engine::Engine::Current().Time().time; }
bool Reachable() { return engine::Engine::Current().Device().NetworkReachable(); }

// Shows the video card; the next video is fetched a delay after it closes.
void PlayVideo(const std::shared_ptr<HouseAdBook>& book, const std::shared_ptr<double>& next) {
    // The close callback shares ownership of the book and the ready time, so it works even if the
    // network has gone.
    book->fullScreenShowing = true;
    ShowFullScreenCard(engine::Engine::Current(), kVideoPicture, "Watch the trailer", book->settings.videoLength,
                       [book, next] {
                           book->fullScreenShowing = false;
                           *next = Now() + book->settings.loadDelay;
                       });
}

}  // namespace

void HouseVideoNetwork::Start(const std::string& mediaId) {
    book_->records.push_back({"video", "start", mediaId, {}});
    // A repeated start is recorded but does not restart the wait.
    if (started_) return;
    started_ = true;
    *readyAt_ = Now() + book_->settings.loadDelay;
}

bool HouseVideoNetwork::CanShow(const std::string&) {
    return started_ && book_->settings.videoFill && Reachable() && !book_->fullScreenShowing && Now() >= *readyAt_;
}

void HouseVideoNetwork::Show(const std::string& zone) {
    book_->records.push_back({"video", "show", zone, {}});
    // A refused show leaves its record but reports nothing to the caller.
    if (!CanShow(zone)) return;
    PlayVideo(book_, readyAt_);
}

bool HouseVideoService::IsReady() {
    // Starts itself with the app, as if from the build's settings.
    if (!started_) {
        // The first wait counts from the clock's zero, not from this call: with a delay of 1, a
        // first query at 3 seconds is past it.
        started_ = true;
        *readyAt_ = book_->settings.loadDelay;
    }
    return book_->settings.serviceFill && Reachable() && !book_->fullScreenShowing && Now() >= *readyAt_;
}

void HouseVideoService::Show() {
    book_->records.push_back({"service", "show", "default", {}});
    if (!IsReady()) return;
    PlayVideo(book_, readyAt_);
}

}  // namespace ads
