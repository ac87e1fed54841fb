/*
 * Builds the house ads from engine objects and runs the full-screen card's countdown.
 * ShowFullScreenCard assembles the tree, links its parts to a HouseAdCard and hands it to the
 * engine. Update then counts down, refreshes label and bar, and asks for its next frame when
 * NextStepIn says the look changes, until the close button appears. A tap on it ends in Close,
 * which destroys the card before telling its caller.
 */
#include "platform/ads/house_ad_card.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace ads {

namespace {

// Like a phone's interstitial, a full-screen card covers the banners, whichever came first.
constexpr int kBannerLayer = 0, kFullScreenLayer = 1;

// The button is given this handler's address, so the object is static and outlives each card.
const engine::Handler& CloseHandler() {
    static const engine::Handler close = [](engine::Component& c) { static_cast<HouseAdCard&>(c).Close(); };
    return close;
}

engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vec2 pos, engine::Vec2 size) {
    auto& o = parent.AddChild(std::make_unique<engine::GameObject>(parent.engine(), name));
    o.SetLocalPosition({pos.x, pos.y, 0});
    o.SetSize(size);
    return o;
}

engine::Text& Label(engine::GameObject& o, const std::string& text, float size, engine::Color color) {
    auto* t = o.AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    return *t;
}

}  // namespace

namespace {

// The track drawn on the video card's art, in canvas units.
constexpr float kTrackLeft = -440, kTrackWidth = 880, kTrackY = 155, kTrackHeight = 10;

// The bar is placed by its centre, which moves by half the width to keep the left end still: at
// 0.5 the bar is 440 wide, centred at -220, and spans -440 to 0.
void ShowProgress(engine::GameObject& bar, float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    bar.SetSize({kTrackWidth * progress, kTrackHeight});
    bar.SetLocalPosition({kTrackLeft + kTrackWidth * progress / 2, kTrackY, 0});
}

}  // namespace

void HouseAdCard::Update() {
    if (countdown <= 0) return;
    countdown -= engine().Time().deltaTime;
    if (progressBar && length > 0) {
        // In whole pixels of the screen: a frame asked for by anything else leaves the bar as
        // it was until it has grown by one.
        const float pixel = static_cast<float>(PixelInCanvasUnits());
        // And as of a video's last frame: no oftener, whatever else asks for frames.
        const float frames = std::floor((length - countdown) * static_cast<float>(kVideoFramesPerSecond));
        // With a length of 15, 1.51 seconds elapsed and a pixel of 3 units, 45 whole frames give a
        // tenth of the track, 88; the next line cuts that to 29 pixels, 87.
        const float grown = kTrackWidth * std::clamp(frames / static_cast<float>(kVideoFramesPerSecond) / length, 0.0f, 1.0f);
        ShowProgress(*progressBar, countdown <= 0 ? 1.0f : std::floor(grown / pixel) * pixel / kTrackWidth);
    }
    if (countdown <= 0) {
        if (countdownLabel) countdownLabel->SetText("");
        if (closeButton) closeButton->SetActive(true);
    } else {
        // Rounded up, so 4.2 seconds left reads 5 and the label does not show 0 while the button
        // is still hidden.
        if (countdownLabel) countdownLabel->SetText("Ad ends in " + std::to_string(static_cast<int>(std::ceil(countdown))));
        engine().WakeAt(engine().Time().time + NextStepIn());
    }
}

double HouseAdCard::PixelInCanvasUnits() const {
    const engine::Vec2 screen = engine().Drawn().screenSize;
    // The smaller ratio decides; at a scale of 0.5 one screen pixel covers 2 canvas units. A zero
    // scale gives 1 instead of a division by zero.
    const float scale = std::min(screen.x / engine::kCanvasWidth, screen.y / engine::kCanvasHeight);
    return scale > 0 ? 1.0 / scale : 1.0;
}

// For the label alone, 4.2 seconds left means a step of 0.2, and exactly 4 a full second.
double HouseAdCard::NextStepIn() const {
    // The label's next second (the close button at the last).
    double in = countdown - (std::ceil(countdown) - 1);
    if (progressBar && length > 0) {
        // The bar's next whole pixel on the screen, at most as often as a video shows frames.
        const double pixel = PixelInCanvasUnits();
        const double elapsed = length - countdown;
        const double grown = kTrackWidth * elapsed / length;
        // The way to the next pixel edge, turned back into seconds. With a length of 10, a pixel
        // of 2 units and 1.01 seconds elapsed, the bar is at 88.88 and the edge at 90, about 0.013
        // away; the next video frame is 0.023 away, and the later one counts.
        const double toPixel = ((std::floor(grown / pixel) + 1) * pixel - grown) * length / kTrackWidth;
        const double toVideoFrame = (std::floor(elapsed * kVideoFramesPerSecond) + 1) / kVideoFramesPerSecond - elapsed;
        in = std::min(in, std::max(toPixel, toVideoFrame));
    }
    // Matters once the countdown has ended: at 0 the label's formula alone would give 1.
    return std::min(in, static_cast<double>(countdown));
}

void HouseAdCard::Close() {
    // A second tap on a destroyed card must not run onClose again.
    if (gameObject().IsDestroyed()) return;
    gameObject().Destroy();
    // Moved into a local, so the callback does not live in the card while it runs.
    if (auto done = std::move(onClose)) done();
}

engine::GameObject& ShowFullScreenCard(engine::Engine& engine, const std::string& picture, const std::string& caption,
                                       float countdown, std::function<void()> onClose) {
    auto root = std::make_unique<engine::GameObject>(engine, "HouseAdCard");
    root->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
    auto* shade = root->AddComponent<engine::Image>();
    shade->color = engine::Color{0.05f, 0.06f, 0.08f, 1};  // takes every tap beneath the card

    auto& art = Child(*root, "Art", {0, -60}, {1000, 1500});
    art.AddComponent<engine::Image>()->picture = engine.GetAssets().Picture(picture);
    auto& tag = Child(*root, "Tag", {-420, -880}, {200, 80});
    Label(tag, "Ad", 44, {0.95f, 0.93f, 0.88f, 1});
    auto& title = Child(*root, "Caption", {0, 780}, {1000, 120});
    Label(title, caption, 52, {0.95f, 0.93f, 0.88f, 1});

    auto* card = root->AddComponent<HouseAdCard>();
    card->onClose = std::move(onClose);
    card->countdown = countdown;
    card->length = countdown;
    if (countdown > 0) {
        auto& bar = Child(*root, "Progress", {kTrackLeft, kTrackY}, {0, kTrackHeight});
        bar.AddComponent<engine::Image>()->color = engine::Color{0.91f, 0.57f, 0.18f, 1};
        ShowProgress(bar, 0);
        card->progressBar = &bar;
    }
    // This box spans -30 to 530 and the close button 370 to 510, so Update empties the label in
    // the step that shows the button.
    auto& timer = Child(*root, "Countdown", {250, -880}, {560, 80});
    card->countdownLabel = &Label(timer, countdown > 0 ? "Ad ends in " + std::to_string(static_cast<int>(std::ceil(countdown))) : "",
                                  40, {0.95f, 0.93f, 0.88f, 1});

    auto& close = Child(*root, "Close", {440, -880}, {140, 140});
    close.AddComponent<engine::Image>()->color = engine::Color{0.95f, 0.93f, 0.88f, 1};
    auto* button = close.AddComponent<engine::Button>();
    button->onClick.push_back({card, &CloseHandler(), HouseAdCard::kClassName, HouseAdCard::kCloseHandler});
    // What a screen reader says for the cross.
    button->label = {"Close the ad", "広告を閉じる", "광고 닫기", "關閉廣告"};
    auto& cross = Child(close, "Cross", {0, 0}, {140, 140});
    Label(cross, "X", 72, {0.1f, 0.1f, 0.12f, 1});
    card->closeButton = &close;
    // Hidden only when there is a countdown to run: at 0 Update returns at once and would never
    // show it.
    if (countdown > 0) close.SetActive(false);

    auto& shown = engine.AddRoot(std::move(root));
    engine.KeepOnTop(shown, kFullScreenLayer);
    return shown;
}

engine::GameObject& ShowBannerStrip(engine::Engine& engine, const std::string& picture, engine::AdSize size,
                                    engine::AdPosition position) {
    // The strip spans the canvas; its height keeps the banner's proportions.
    float height = size.width > 0 ? engine::kCanvasWidth * static_cast<float>(size.height) / static_cast<float>(size.width) : 0;
    // Positions count from the canvas centre with y growing downwards, so this offset puts the
    // strip's outer edge on the canvas edge.
    float y = (engine::kCanvasHeight - height) / 2 * (position == engine::AdPosition::Top ? -1.0f : 1.0f);
    auto root = std::make_unique<engine::GameObject>(engine, position == engine::AdPosition::Top ? "HouseAdBannerTop" : "HouseAdBannerBottom");
    root->SetLocalPosition({0, y, 0});
    root->SetSize({engine::kCanvasWidth, height});
    root->AddComponent<engine::Image>()->picture = engine.GetAssets().Picture(picture);
    auto& shown = engine.AddRoot(std::move(root));
    engine.KeepOnTop(shown, kBannerLayer);
    return shown;
}

}  // namespace ads
