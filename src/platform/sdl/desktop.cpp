#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <cmath>
#include <future>
#include <string_view>

namespace sdl {

namespace {
bool IsRepeatable(SDL_Keycode sym) {
    return sym == SDLK_TAB || sym == SDLK_UP || sym == SDLK_DOWN || sym == SDLK_LEFT || sym == SDLK_RIGHT;
}
}  // namespace

std::unique_ptr<Desktop> Desktop::Open(const DesktopOptions& options, std::string& error) {
    std::unique_ptr<Desktop> d(new Desktop(options.keepLog));
    d->libraries_ = Libraries::Start(error);
    if (!d->libraries_) return nullptr;
    // Fontconfig reads its configuration and caches while the window and its renderer start.
    // The sound device opens with the first sound; SDL_mixer loads after the first frame.
    auto faces = std::async(std::launch::async, linux_os::FindGameFaces);
    d->window_ = Window::Open(options.window, error);
    if (!d->window_) return nullptr;
    d->fonts_ = std::make_unique<FontLibrary>(d->log_, faces.get());
    d->renderer_ = std::make_unique<FrameRenderer>(d->window_->Renderer(), *d->fonts_, d->log_, options.pictureBudget);
    // ROOMESCAPE_WHOLE_PRESENTS=1: every present swaps the whole window, for a driver whose
    // sub-buffer copy shows wrong pixels.
    if (const char* whole = SDL_getenv("ROOMESCAPE_WHOLE_PRESENTS"); !whole || std::string_view(whole) != "1")
        d->subPresent_ = SubBufferPresent::Open(d->window_->Renderer());
    d->renderer_->KeepFrameInWindow(d->subPresent_ != nullptr);
    d->audio_ = std::make_unique<MixerAudio>(d->log_, MixerAudio::OpenLater::Yes);
    d->device_ = std::make_unique<DesktopDevice>(d->window_.get(), d->log_);
    d->gamepads_ = std::make_unique<Gamepads>();
    return d;
}

engine::Services Desktop::Services(engine::KeyValueStore* store) {
    return {audio_.get(), device_.get(), store, fonts_.get(), &log_};
}

void Desktop::NewGame(const engine::Assets& assets) {
    renderer_->Reset(assets);
    audio_->Reset(assets);
    minimised_ = false;
    shown_ = true;
    redraw_ = true;
}

void Desktop::SetBackground(engine::Engine& engine, bool minimised, bool shown) {
    bool was = InBackground();
    minimised_ = minimised;
    shown_ = shown;
    if (InBackground() == was) return;
    redraw_ = true;
    audio_->PauseAll(InBackground());
    engine.SetPaused(InBackground());
}

bool Desktop::PumpEvents(engine::Engine& engine) {
    const engine::Vec2 output = window_->OutputSize();
    pointer_.SetGeometry(window_->CanvasBox(), window_->PixelsPerPoint(), output);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (auto press = pointer_.Translate(e)) {
            engine.QueuePointer(press->phase, press->canvas);
            continue;
        }
        if (auto key = gamepads_->Translate(e)) {
            engine.QueueKey(*key);
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
                // A held arrow or Tab repeats, as it does in every list; the others do not.
                if (e.key.repeat && !IsRepeatable(e.key.keysym.sym)) break;
                if (auto key = TranslateKey(e.key)) engine.QueueKey(*key);
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_->ToggleFullscreen();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                renderer_->ForgetFrame();  // the kept frame went with them
                redraw_ = true;
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.y != 0) engine.QueueScroll(static_cast<float>(-e.wheel.y));
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Only a window out of sight is in the background: one that merely lost the
                    // focus is still in view, and coming back to it must not bring the
                    // background interstitial every time the player clicks elsewhere.
                    case SDL_WINDOWEVENT_MINIMIZED: SetBackground(engine, true, shown_); break;
                    case SDL_WINDOWEVENT_RESTORED: SetBackground(engine, false, shown_); break;
                    case SDL_WINDOWEVENT_HIDDEN: SetBackground(engine, minimised_, false); break;
                    case SDL_WINDOWEVENT_SHOWN: SetBackground(engine, minimised_, true); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        pointer_.SetGeometry(window_->CanvasBox(), window_->PixelsPerPoint(), window_->OutputSize());
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
                    default: break;
                }
                break;
            default:
                break;
        }
    }
    engine.SetScreenSize(window_->OutputSize());
    audio_->Pump();
    return open;
}

void Desktop::Present(const engine::Engine& engine) {
    const bool changesOnly = subPresent_ && !std::exchange(wholeNext_, false);
    renderer_->DrawFrame(engine.Drawn(), window_->CanvasBox(), changesOnly);
    if (whenDrawn_) whenDrawn_();
    if (renderer_->CopiedWhole())
        SDL_RenderPresent(window_->Renderer());
    else if (!renderer_->CopiedRects().empty())
        subPresent_->Present(window_->Renderer(), renderer_->CopiedRects());
    // Loading it earlier would hold the first frame up (both loads contend for the loader).
    audio_->LoadAhead();
}

void Desktop::WaitForInput(double seconds) {
    if (seconds <= 0) return;
    const double ms = std::ceil(seconds * 1000.0);
    SDL_WaitEventTimeout(nullptr, ms > 1e9 ? 1000000000 : static_cast<int>(ms));
}

bool Desktop::Screenshot(const engine::Engine& engine, const std::string& path, std::string& error) {
    return renderer_->SaveCanvasPng(engine.Drawn(), window_->CanvasBox(), path, error);
}

}  // namespace sdl
