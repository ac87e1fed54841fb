// The browser page as the runner sees it: WebGL2 (else Canvas2D) drawing, canvas letters, WebAudio, the
// IndexedDB save and the browser's device, with the page's taps, back key and visibility
// queued by its event handlers and fed in at the start of the next frame, which each of them
// asks for.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/backend.h"
#include "platform/screen/letterbox.h"
#include "platform/web/browser_device.h"
#include "platform/web/canvas_glyphs.h"
#include "platform/web/indexeddb_store.h"
#include "platform/web/renderer.h"
#include "platform/web/web_audio.h"

namespace app {

class WebBackend : public Backend {
public:
    // Draws with WebGL2, else with Canvas2D; null when the page can do neither.
    static std::unique_ptr<WebBackend> Open();

    engine::Services Services() override;
    void ForceNetwork(bool reachable) override { device_.ForceNetwork(reachable); }
    void ForceLanguage(engine::Language language) override { device_.ForceLanguage(language); }
    bool Input(engine::Engine& engine) override;
    bool InBackground() const override { return hidden_; }
    void Present(const engine::Engine& engine) override;
    bool TakeRedraw() override;
    bool ContentArrived() override;
    bool QuitRequested() const override { return device_.QuitRequested(); }
    void NewGame(const engine::Assets& assets) override;

    // From the page's event handlers; `x`, `y` in the canvas's pixels. Each asks for a frame.
    void Pointer(engine::PointerPhase phase, float x, float y) {
        pointer_.push_back({phase, {x, y}});
        Want();
    }
    void BackKey() {
        ++backKeys_;
        Want();
    }
    void KeyPress(engine::Key key) {
        keys_.push_back(key);
        Want();
    }
    void Scroll(float items) {
        scroll_ += items;
        Want();
    }
    void SetHidden(bool hidden) {
        wantHidden_ = hidden;
        Want();
    }
    // Something changed outside the game's clock (a picture decoded, the network, a save's
    // outcome): the next frame runs the game even when it was resting.
    void Wake() {
        woken_ = true;
        Want();
    }
    // How the resting page's loop is asked for a frame when input or a wake arrives.
    void OnWanted(std::function<void()> wanted) { wanted_ = std::move(wanted); }
    bool HasInput() const {
        return woken_ || !pointer_.empty() || !keys_.empty() || backKeys_ > 0 || scroll_ != 0 || wantHidden_ != hidden_;
    }

    // Where the canvas lies on the page's pixels now.
    screen::Letterbox Box() const;

    // Frames redraw only what changed (the default) or all of it.
    void SetPartialRedraw(bool partial);
    // Draws the last frame again, all of it: for the test that compares it with the kept one.
    void RedrawWhole(const engine::Engine& engine);

private:
    WebBackend() = default;
    void Want() {
        if (wanted_) wanted_();
    }

    struct PointerEvent {
        engine::PointerPhase phase;
        engine::Vec2 pixels;
    };
    web::BrowserDevice device_;
    web::ConsoleLog log_;
    std::unique_ptr<web::Renderer> renderer_;
    std::unique_ptr<web::IndexedDbStore> store_;
    std::unique_ptr<web::CanvasGlyphs> glyphs_;
    web::WebAudio audio_;
    const engine::Assets* assets_ = nullptr;
    std::vector<PointerEvent> pointer_;
    std::vector<engine::Key> keys_;
    int backKeys_ = 0;
    float scroll_ = 0;
    bool hidden_ = false, wantHidden_ = false, woken_ = false;
    std::function<void()> wanted_;
};

}  // namespace app
