// The game in a browser page: the web back end's services, the game started on them once the
// page has read the save, and one frame per animation frame. The page (boot.js) hands taps,
// the back key and visibility changes in through the functions exported below.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/game.h"
#include "app/options.h"
#include "engine/ui.h"
#include "platform/sdl/letterbox.h"
#include "platform/web/browser_device.h"
#include "platform/web/canvas_glyphs.h"
#include "platform/web/indexeddb_store.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_calls.h"
#include "platform/web/webgl_renderer.h"

namespace {

struct Page {
    std::unique_ptr<app::Game> game;
    web::BrowserDevice device;
    web::ConsoleLog log;
    std::unique_ptr<web::IndexedDbStore> store;
    std::unique_ptr<web::CanvasGlyphs> glyphs;
    std::unique_ptr<web::WebAudio> audio;
    web::WebGlRenderer renderer;
    double lastTime = 0;
    bool hidden = false;

    sdl::Letterbox Box() const {
        const engine::Vec2 size = device.ScreenSize();
        return sdl::Letterbox::Fit(size.x, size.y);
    }
};

Page* page = nullptr;

EM_BOOL OnFrame(double time, void*) {
    if (!page->game || page->device.QuitRequested()) return EM_FALSE;
    if (page->hidden) {
        page->lastTime = 0;
        return EM_TRUE;
    }
    // The clock restarts after a stall or a hidden spell instead of jumping the game ahead.
    float dt = page->lastTime == 0 ? 1.0f / 60 : static_cast<float>((time - page->lastTime) / 1000.0);
    page->lastTime = time;
    dt = std::clamp(dt, 0.0f, 0.1f);
    const engine::Vec2 size = page->device.ScreenSize();
    auto& engine = page->game->Engine();
    engine.SetScreenSize(size);
    page->game->Frame(dt);
    page->renderer.DrawFrame(engine.Drawn(), page->Box(), page->game->Assets(), size.x, size.y);
    return EM_TRUE;
}

}  // namespace

extern "C" {

// Pointer phase 0 down, 1 move, 2 up, at a point in the canvas's pixels.
EMSCRIPTEN_KEEPALIVE void re_pointer(int phase, float x, float y) {
    if (!page || !page->game) return;
    const auto p = static_cast<engine::PointerPhase>(std::clamp(phase, 0, 2));
    page->game->Engine().QueuePointer(p, page->Box().ToCanvas({x, y}));
}

EMSCRIPTEN_KEEPALIVE void re_back_key() {
    if (page && page->game) page->game->Engine().QueueKey(engine::Key::Escape);
}

EMSCRIPTEN_KEEPALIVE void re_scroll(float items) {
    if (page && page->game) page->game->Engine().QueueScroll(items);
}

EMSCRIPTEN_KEEPALIVE void re_visibility(int hidden) {
    if (!page || !page->game || page->hidden == (hidden != 0)) return;
    page->hidden = hidden != 0;
    page->game->Engine().SetPaused(page->hidden);
}

// For the browser test and for content authors at the console (window.roomescape in boot.js):
// the scene, whether an object is active, and where the visible control bound to a handler
// lies, in the canvas's pixels.
EMSCRIPTEN_KEEPALIVE const char* re_debug_scene() {
    return page && page->game ? page->game->Engine().SceneName().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE int re_debug_active(const char* path) {
    if (!page || !page->game) return 0;
    const engine::GameObject* o = page->game->Engine().Find(path);
    return o && o->ActiveInHierarchy() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int re_debug_control(const char* handler, float* out) {
    if (!page || !page->game) return 0;
    for (const auto& vc : page->game->Engine().VisibleControls()) {
        auto* button = dynamic_cast<engine::Button*>(vc.control);
        if (!button) continue;
        for (const auto& b : button->onClick) {
            if (b.handlerName != handler && b.className + "." + b.handlerName != handler) continue;
            const engine::Vec2 p = page->Box().ToPixels(engine::Vec2{vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2});
            out[0] = p.x;
            out[1] = p.y;
            return 1;
        }
    }
    return 0;
}

}  // extern "C"

int main() {
    page = new Page;
    if (!page->renderer.Open()) {
        page->log.Write(engine::LogGroup::Engine, "this browser has no WebGL2: the game cannot draw here");
        return 1;
    }
    re_audio_init();
    page->store = std::make_unique<web::IndexedDbStore>();
    // Letters are written at the size they take on this screen.
    page->glyphs = std::make_unique<web::CanvasGlyphs>(page->Box().scale);
    app::Options options;
    options.content = "/content";
    std::string errors;
    page->game = app::Game::Check(options, errors);
    if (page->game) {
        page->audio = std::make_unique<web::WebAudio>(page->game->Assets());
        engine::Services services{page->audio.get(), &page->device, page->store.get(), page->glyphs.get(), &page->log};
        if (!page->game->Open(options, services, errors)) page->game.reset();
    }
    if (!page->game) {
        page->log.Write(engine::LogGroup::Content, errors);
        return 1;
    }
    emscripten_request_animation_frame_loop(OnFrame, nullptr);
    return 0;
}
