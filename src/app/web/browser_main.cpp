// The game in a browser page: the runner on the web back end, started once the page has read
// the save and the content, and called from the browser's animation frames. Only the first
// scene is checked before the first frame; the others right after it is presented, before any
// of them can load (a fault in any of them stops the game with every fault listed). While the
// picture is still the page rests: no animation frame and no timer runs until the next visible
// step is due or something arrives from outside (input, a resize, a picture decoded).
// The page (boot.js) hands taps, the back key and visibility changes in through the functions
// exported below.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "app/web/access_json.h"
#include "app/web/web_backend.h"
#include "engine/access_tree.h"
#include "engine/ui.h"
#include "game/room/room_facts.h"
#include "platform/web/browser_device.h"
#include "platform/web/web_calls.h"

namespace {

std::unique_ptr<app::WebBackend> backend;
std::unique_ptr<app::Runner> runner;
double lastFrame = 0;
bool stopped = false;  // another tab took the game


// The page's accessible mirror follows every picture presented (and only a changed tree is
// handed over).
std::string lastAccess;
std::vector<engine::AccessNode> shownNodes;

void PublishAccess() {
    if (!runner->Presented()) return;
    engine::AccessTree tree = engine::BuildAccessTree(runner->Engine());
    std::string json = app::AccessJson(tree, backend->Box());
    if (json == lastAccess) return;
    lastAccess = std::move(json);
    shownNodes = std::move(tree.nodes);
    re_access_show(lastAccess.c_str());
}

// Broken content stops the game: the faults go to the console and the page says so.
bool ContentSound() {
    const std::string& faults = runner->CheckContent();
    if (faults.empty()) return true;
    web::ConsoleLog{}.Write(engine::LogGroup::Content, faults);
    re_device_stopped("its content is broken (the console lists every fault)");
    return false;
}

// The loop: an animation frame when a frame is wanted at the display's next one; a timer to the
// next due step when that is further off, which then asks for the animation frame that draws
// it; nothing at all while nothing is due. Whatever changes outside the game's clock (input,
// a resize, the network, a picture decoded, the content arriving) asks for a frame at once.
EM_BOOL OnAnimationFrame(double milliseconds, void*);
bool frameAsked = false;
long timer = 0;  // 0: none set
double timerAt = 0;
double lastAnimationFrame = -1;  // its own time, ms
double displayPeriod = 1.0 / 60.0;  // the shortest time seen between two animation frames in a row
double wakeFrames = 0, wakeTimers = 0;  // for the browser test

bool Running() { return backend && runner && !stopped; }

void AskFrame() {
    if (frameAsked) return;
    frameAsked = true;
    emscripten_request_animation_frame(OnAnimationFrame, nullptr);
}

void CancelTimer() {
    if (timer) emscripten_clear_timeout(timer);
    timer = 0;
}

void OnTimer(void*) {
    timer = 0;
    ++wakeTimers;
    if (Running()) AskFrame();
}

// After a frame: when the next one is wanted.
void Plan() {
    if (!Running() || runner->QuitRequested() || backend->InBackground()) {
        CancelTimer();  // a hidden page is woken by its return
        return;
    }
    if (backend->HasInput()) {
        AskFrame();
        return;
    }
    const double rest = runner->NextFrameIn();
    if (!std::isfinite(rest)) {
        CancelTimer();
        return;
    }
    // A step due before the display's next frame is shown by that frame.
    if (rest < displayPeriod) {
        CancelTimer();
        AskFrame();
        return;
    }
    const double at = lastFrame + rest;
    if (timer && timerAt == at) return;
    CancelTimer();
    timerAt = at;
    timer = emscripten_set_timeout(OnTimer, std::max(0.0, at - emscripten_get_now() / 1000.0) * 1000.0, nullptr);
}

// False once the game has stopped (it quit, or its content is broken).
bool Step(double now) {
    if (!runner || runner->QuitRequested() || stopped) return false;
    // The first picture is on its way to the screen: now the other scenes are checked, once the
    // page has laid them out.
    if (runner->Presents() > 0 && !runner->GetGame().AllChecked() && backend->ContentArrived() && !ContentSound())
        return false;
    lastFrame = now;
    runner->FrameAt(now);
    PublishAccess();
    return true;
}

EM_BOOL OnAnimationFrame(double milliseconds, void*) {
    frameAsked = false;
    ++wakeFrames;
    if (lastAnimationFrame >= 0 && milliseconds > lastAnimationFrame)
        displayPeriod = std::clamp((milliseconds - lastAnimationFrame) / 1000.0, 1.0 / 240.0, displayPeriod);
    lastAnimationFrame = milliseconds;
    if (!Running() || runner->QuitRequested()) return EM_FALSE;
    // The page's own clock, not the frame's time: both count from the page's start, but a frame's
    // time may lag the clock that timers, taps and the first frame read.
    const double now = emscripten_get_now() / 1000.0;
    // Asked for by something already handled (a tap's frame ran inside the tap): not due yet.
    const bool early = !backend->HasInput() && now + displayPeriod / 2 < lastFrame + runner->NextFrameIn();
    if (early || Step(now)) Plan();
    return EM_FALSE;
}

}  // namespace

extern "C" {

// Another tab took the game over (one_writer.js): this one runs no more frames and takes no more
// input; the page says why.
EMSCRIPTEN_KEEPALIVE void re_stop() { stopped = true; }

// Pointer phase 0 down, 1 move, 2 up, at a point in the canvas's pixels.
EMSCRIPTEN_KEEPALIVE void re_pointer(int phase, float x, float y) {
    if (Running()) backend->Pointer(static_cast<engine::PointerPhase>(std::clamp(phase, 0, 2)), x, y);
}

// The end of a gesture (a pointer or touch let go, a key let go, a click): what it asked for
// runs now, inside the event, where the browser lets a page open a window, use the clipboard
// or ask for lasting storage. WebKit allows these only in the event's own call stack.
EMSCRIPTEN_KEEPALIVE void re_gesture() {
    if (Running() && backend->HasInput() && Step(emscripten_get_now() / 1000.0)) Plan();
}

EMSCRIPTEN_KEEPALIVE void re_back_key() {
    if (Running()) backend->BackKey();
}

// A key by its name ("tab", "shift-tab", "up", "enter", "space", "h", "0" to "9"...): the
// keyboard and the gamepad, from access.js. False for a name the game does not know, so the
// page leaves that key to the browser.
EMSCRIPTEN_KEEPALIVE int re_key(const char* name) {
    const auto key = engine::KeyNamed(name);
    if (!backend || !key) return 0;
    backend->KeyPress(*key);
    return 1;
}

EMSCRIPTEN_KEEPALIVE void re_scroll(float items) {
    if (Running()) backend->Scroll(items);
}

// A hidden page gets no animation frames: the change runs a frame at once, so the game hears
// that it goes to the background (and, on return, that it is back) when it happens.
EMSCRIPTEN_KEEPALIVE void re_visibility(int hidden) {
    if (!Running() || runner->QuitRequested()) return;  // a stopped game stays stopped
    backend->SetHidden(hidden != 0);
    lastFrame = emscripten_get_now() / 1000.0;
    runner->FrameAt(lastFrame);
    PublishAccess();
    Plan();
}

// A screen reader's click on a node of the mirror: a tap at the node's middle, as a finger
// on the control would make it.
EMSCRIPTEN_KEEPALIVE int re_access_click(double id) {
    if (!Running()) return 0;
    for (const auto& n : shownNodes) {
        if (static_cast<double>(n.id) != id) continue;
        const engine::Vec2 at = backend->Box().ToPixels(engine::Vec2{n.bounds.x + n.bounds.w / 2, n.bounds.y + n.bounds.h / 2});
        backend->Pointer(engine::PointerPhase::Down, at.x, at.y);
        backend->Pointer(engine::PointerPhase::Up, at.x, at.y);
        return 1;
    }
    return 0;
}

// Something the game looks at changed outside its clock (the network came or went).
EMSCRIPTEN_KEEPALIVE void re_wake() {
    if (backend) backend->Wake();
}

// For the browser test and for content authors at the console (window.roomescape in boot.js):
// the scene, whether an object is active, and where the visible control bound to a handler
// ("Handler" or "Class.Handler") lies, in the canvas's pixels.
EMSCRIPTEN_KEEPALIVE const char* re_debug_scene() { return Running() ? runner->Engine().SceneName().c_str() : ""; }

EMSCRIPTEN_KEEPALIVE int re_debug_active(const char* path) {
    if (!Running()) return 0;
    const engine::GameObject* o = runner->Engine().Find(path);
    return o && o->ActiveInHierarchy() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int re_debug_control(const char* handler, float* out) {
    if (!Running()) return 0;
    for (const auto& vc : runner->Engine().VisibleControls()) {
        auto* button = dynamic_cast<engine::Button*>(vc.control);
        if (!button) continue;
        for (const auto& b : button->onClick) {
            if (b.handlerName != handler && b.className + "." + b.handlerName != handler) continue;
            const engine::Vec2 p = backend->Box().ToPixels(engine::Vec2{vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2});
            out[0] = p.x;
            out[1] = p.y;
            return 1;
        }
    }
    return 0;
}

// Shows stage N of the room, as --stage does on the command line (the benchmark visits every
// view this way). False outside the room.
EMSCRIPTEN_KEEPALIVE int re_debug_stage(int stage) {
    if (!Running() || stage < 1 || stage > game::room::kStageCount) return 0;
    engine::GameObject* strip = runner->Engine().FindByName("PanelRooms");
    if (!strip) return 0;
    strip->SetLocalPosition({game::room::StageX(stage), 0, 0});
    backend->Wake();
    return 1;
}

// For the browser test and the benchmark: frames redraw only what changed (1, the default) or
// all of it (0); and the last frame drawn again whole over the kept one, to compare the two.
EMSCRIPTEN_KEEPALIVE void re_debug_partial_redraw(int partial) {
    if (backend) backend->SetPartialRedraw(partial != 0);
}

EMSCRIPTEN_KEEPALIVE void re_debug_redraw_whole() {
    if (Running() && runner->Presents() > 0) backend->RedrawWhole(runner->Engine());
}

EMSCRIPTEN_KEEPALIVE void re_debug_wakes(double* out) {
    out[0] = wakeFrames;
    out[1] = wakeTimers;
}

}  // extern "C"

int main() {
    web::ConsoleLog log;
    backend = app::WebBackend::Open();
    if (!backend) {
        log.Write(engine::LogGroup::Engine, "this browser has neither WebGL2 nor Canvas2D: the game cannot draw here");
        re_device_cannot_draw();
        return 1;
    }
    app::Options options;
    options.content = "/content";  // where the page laid the content (content.js)
    options.contentNamesMediaOnly = true;
    std::string errors;
    runner = app::Runner::Open(app::Game::CheckFirst(options, errors), options, *backend, errors);
    if (!runner) {
        log.Write(engine::LogGroup::Content, errors);
        re_device_stopped("its content is broken (the console lists every fault)");
        return 1;
    }
    re_device_page_language(engine::LanguageTag(backend->Services().device->SystemLanguage()));
    // The first frame is drawn now, not at the next animation frame: everything it needs is
    // here, and on a slow phone the wait for the next one is a frame's work of the browser.
    backend->OnWanted(AskFrame);
    runner->RestUntilWoken();
    if (Step(emscripten_get_now() / 1000.0)) Plan();
    return 0;
}
