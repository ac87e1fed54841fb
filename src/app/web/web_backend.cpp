/*
 * Opens the page's renderer, sound, save store and letter drawing, then carries page events into
 * the engine and the engine's frames out to the canvas. The header's event handlers only queue;
 * Input empties those queues once per call, and Present draws with the assets NewGame last gave.
 */
#include "app/web/web_backend.h"

#include "platform/web/canvas2d_renderer.h"
#include "platform/web/web_calls.h"
#include "platform/web/webgl_renderer.h"

namespace app {

std::unique_ptr<WebBackend> WebBackend::Open() {
    std::unique_ptr<WebBackend> b(new WebBackend);
    b->renderer_ = std::make_unique<web::WebGlRenderer>();
    if (!b->renderer_->Open()) {
        b->renderer_ = std::make_unique<web::Canvas2dRenderer>();
        if (!b->renderer_->Open()) return nullptr;
    }
    re_audio_init();
    b->store_ = std::make_unique<web::IndexedDbStore>();
    // The callback keeps a bare pointer: returning the unique_ptr hands over ownership without
    // moving the object, so the address holds.
    b->store_->AfterEachOutcome([backend = b.get()] { backend->Wake(); });
    // Letters are written at the size they take on this screen.
    b->glyphs_ = std::make_unique<web::CanvasGlyphs>(b->Box().scale);
    return b;
}

screen::Letterbox WebBackend::Box() const {
    const engine::Vec2 size = device_.ScreenSize();
    return screen::Letterbox::Fit(size.x, size.y);
}

engine::Services WebBackend::Services() { return {&audio_, &device_, store_.get(), glyphs_.get(), &log_}; }

void WebBackend::NewGame(const engine::Assets& assets) {
    // Only the address is kept, so the assets must outlive their use by Present.
    assets_ = &assets;
    audio_.SetAssets(&assets);
}

bool WebBackend::Input(engine::Engine& engine) {
    // Cleared first, so a Wake made while the rest of this runs still counts as input for the next
    // frame.
    woken_ = false;
    // Hiding and showing again between two frames leaves the flags equal, and the engine is not
    // told.
    if (wantHidden_ != hidden_) {
        hidden_ = wantHidden_;
        engine.SetPaused(hidden_);
        // A page back in sight may have lost what it showed (a phone drops a hidden tab's buffers).
        if (!hidden_) renderer_->ForgetFrame();
    }
    const screen::Letterbox box = Box();
    for (const auto& p : pointer_) engine.QueuePointer(p.phase, box.ToCanvas(p.pixels));
    pointer_.clear();
    // Back presses go in ahead of the other keys, whatever order they came in.
    for (; backKeys_ > 0; --backKeys_) engine.QueueKey(engine::Key::Escape);
    for (engine::Key key : keys_) engine.QueueKey(key);
    keys_.clear();
    if (scroll_ != 0) engine.QueueScroll(scroll_);
    scroll_ = 0;
    engine.SetScreenSize(device_.ScreenSize());
    return true;
}

void WebBackend::Present(const engine::Engine& engine) {
    if (!assets_) return;
    const engine::Vec2 size = device_.ScreenSize();
    renderer_->DrawFrame(engine.Drawn(), Box(), *assets_, size.x, size.y);
}

void WebBackend::SetPartialRedraw(bool partial) { renderer_->SetPartialRedraw(partial); }

void WebBackend::RedrawWhole(const engine::Engine& engine) {
    renderer_->ForgetFrame();
    Present(engine);
}

bool WebBackend::TakeRedraw() { return re_kept_take_redraw() != 0; }

bool WebBackend::ContentArrived() { return re_content_arrived() != 0; }

}  // namespace app
