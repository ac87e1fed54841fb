// Mouse buttons and touches become the engine's pointer presses, in canvas units. One pointer
// at a time: the left mouse button or the first finger down; SDL's mouse events made from
// touches are ignored, so no tap arrives twice. A press that starts in the letterbox bars,
// outside the canvas, is no press.
#pragma once

#include <optional>

#include <SDL.h>

#include "engine/engine.h"
#include "platform/screen/letterbox.h"

namespace sdl {

struct PointerInput {
    engine::PointerPhase phase;
    engine::Vec2 canvas;
};

class PointerTranslator {
public:
    // The window as it is now: its letterbox, output pixels per window point (mouse events
    // come in points) and its output size (touches come as fractions of it).
    void SetGeometry(const screen::Letterbox& box, engine::Vec2 pixelsPerPoint, engine::Vec2 outputSize) {
        box_ = box;
        pixelsPerPoint_ = pixelsPerPoint;
        outputSize_ = outputSize;
    }
    std::optional<PointerInput> Translate(const SDL_Event& event);

private:
    std::optional<PointerInput> Press(engine::PointerPhase phase, engine::Vec2 pixels);

    screen::Letterbox box_;
    engine::Vec2 pixelsPerPoint_{1, 1}, outputSize_{engine::kCanvasWidth, engine::kCanvasHeight};
    bool mouseHeld_ = false;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace sdl
