/*
 * Turns SDL mouse and finger events into one stream of Down, Move and Up. Translate lets a Down
 * claim the pointer through mouseHeld_ or finger_, which are never both set, and drops events from
 * other sources until the matching Up frees it. Positions go through output pixels to canvas
 * units, so SetGeometry has to be kept current with the window.
 */
#include "platform/sdl/pointer_input.h"

namespace sdl {

std::optional<PointerInput> PointerTranslator::Press(engine::PointerPhase phase, engine::Vec2 pixels) {
    return PointerInput{phase, box_.ToCanvas(pixels)};
}

std::optional<PointerInput> PointerTranslator::Translate(const SDL_Event& e) {
    using engine::PointerPhase;
    auto mousePixels = [&](int x, int y) {
        return engine::Vec2{static_cast<float>(x) * pixelsPerPoint_.x, static_cast<float>(y) * pixelsPerPoint_.y};
    };
    auto fingerPixels = [&](const SDL_TouchFingerEvent& f) {
        return engine::Vec2{f.x * outputSize_.x, f.y * outputSize_.y};
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseHeld_ || finger_) break;
            engine::Vec2 p = mousePixels(e.button.x, e.button.y);
            // Tested before the pointer is claimed, so a press in the bars leaves no state and its
            // later motion and release are dropped as well.
            if (!engine::kCanvasRect.Contains(box_.ToCanvas(p))) break;
            mouseHeld_ = true;
            return Press(PointerPhase::Down, p);
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
            // No canvas test here or on release: a drag may leave the canvas, and its Up still has
            // to arrive to end the press.
            return Press(PointerPhase::Move, mousePixels(e.motion.x, e.motion.y));
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            mouseHeld_ = false;
            return Press(PointerPhase::Up, mousePixels(e.button.x, e.button.y));
        case SDL_FINGERDOWN: {
            if (finger_ || mouseHeld_) break;
            engine::Vec2 p = fingerPixels(e.tfinger);
            if (!engine::kCanvasRect.Contains(box_.ToCanvas(p))) break;
            finger_ = e.tfinger.fingerId;
            return Press(PointerPhase::Down, p);
        }
        case SDL_FINGERMOTION:
            // A second finger's id does not match and is ignored. It does not take over when the
            // first lifts; it has to come down again.
            if (!finger_ || *finger_ != e.tfinger.fingerId) break;
            return Press(PointerPhase::Move, fingerPixels(e.tfinger));
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != e.tfinger.fingerId) break;
            finger_.reset();
            return Press(PointerPhase::Up, fingerPixels(e.tfinger));
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace sdl
