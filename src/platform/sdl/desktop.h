// Everything of the desktop back end in one place: the window and renderer, fonts, sound,
// device services and the log, the event pump that feeds the engine, and the frame's drawing.
//
//   auto desktop = sdl::Desktop::Open({}, error);
//   engine::Services services = desktop->Services(&store);
//   desktop->NewGame(assets); ... make the engine ...
//   while (desktop->PumpEvents(engine)) { engine.RunFrame(dt); desktop->Present(engine); }
//
// The game's own frames go through app::Runner, which presents only frames that changed and
// lets the desktop wait (WaitForInput) while the picture is still.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "platform/sdl/desktop_device.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/key_input.h"
#include "platform/sdl/frame_renderer.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/stderr_log.h"
#include "platform/sdl/sub_buffer_present.h"
#include "platform/sdl/window.h"

namespace sdl {

struct DesktopOptions {
    WindowOptions window;
    bool keepLog = false;  // keep the log lines (for the driver)
    std::size_t pictureBudget = PictureCache::kDefaultBudget;
};

class Desktop {
public:
    static std::unique_ptr<Desktop> Open(const DesktopOptions& options, std::string& error);

    engine::Services Services(engine::KeyValueStore* store);
    // Before a new game starts: forget the pictures and sounds of the last one. The next
    // game's are found in `assets`, which must outlive that game.
    void NewGame(const engine::Assets& assets);

    // Handles what happened since the last frame and tells the engine the window's size.
    // False once the player closed the window.
    bool PumpEvents(engine::Engine& engine);
    // Minimised or hidden: the game is in the background (a window without the focus is not).
    bool InBackground() const { return minimised_ || !shown_; }
    // As if the window were minimised or restored (for the driver): the sound pauses and the
    // engine hears of it.
    void SetBackground(engine::Engine& engine, bool minimised) { SetBackground(engine, minimised, shown_); }
    // Draws what the engine's last frame built and shows it.
    void Present(const engine::Engine& engine);
    // Called with each frame drawn in the window and not yet shown (a test reads it back there:
    // once shown, what a window's back buffer holds is undefined).
    void WhenDrawn(std::function<void()> look) { whenDrawn_ = std::move(look); }
    // True once after the window lost what it showed (uncovered, resized, restored).
    bool TakeRedraw() {
        wholeNext_ = wholeNext_ || redraw_;  // what the window lost comes back whole
        return std::exchange(redraw_, false);
    }
    // Sleeps until an event arrives or `seconds` have passed (rounded up to a millisecond, so a
    // timer is never woken early). Leaves the event for PumpEvents.
    static void WaitForInput(double seconds);
    // Saves the engine's last frame at canvas size as PNG.
    bool Screenshot(const engine::Engine& engine, const std::string& path, std::string& error);

    Window& GetWindow() { return *window_; }
    FrameRenderer& Renderer() { return *renderer_; }
    FontLibrary& Fonts() { return *fonts_; }
    MixerAudio& Audio() { return *audio_; }
    DesktopDevice& Device() { return *device_; }
    StderrLog& Log() { return log_; }

private:
    explicit Desktop(bool keepLog) : log_(keepLog) {}
    void SetBackground(engine::Engine& engine, bool minimised, bool shown);

    std::unique_ptr<Libraries> libraries_;
    StderrLog log_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<MixerAudio> audio_;
    std::unique_ptr<DesktopDevice> device_;
    PointerTranslator pointer_;
    std::unique_ptr<Gamepads> gamepads_;
    bool minimised_ = false, shown_ = true;
    bool redraw_ = true;
    bool wholeNext_ = true;
    std::unique_ptr<SubBufferPresent> subPresent_;  // null: every present swaps the whole window
    std::function<void()> whenDrawn_;
};

}  // namespace sdl
