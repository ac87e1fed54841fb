// What a back end (desktop window, headless recorder, browser page) gives the runner: the
// services the game runs on, built once, and the two ends of a frame, input before and the
// picture after. A back end has no loop: it calls Runner::Frame at its own pace.
#pragma once

#include "engine/engine.h"

namespace app {

class Backend {
public:
    virtual ~Backend() = default;

    // Audio, device, store, glyphs, log (and ads, when the back end has real ones).
    virtual engine::Services Services() = 0;
    // The command line's --offline and --lang, and the driver's switches.
    virtual void ForceNetwork(bool reachable) = 0;
    virtual void ForceLanguage(engine::Language language) = 0;

    // Feeds what happened since the last frame into the engine. False once the player closed
    // the program.
    virtual bool Input(engine::Engine& engine) = 0;
    // Out of sight (minimised, a hidden tab): the game stands still until it comes back.
    virtual bool InBackground() const { return false; }
    // Shows the engine's last draw list.
    virtual void Present(const engine::Engine& engine) = 0;
    // True once after the shown picture was lost (a window uncovered or resized): the next frame
    // is presented even when its draw list is unchanged.
    virtual bool TakeRedraw() { return false; }
    // Whether every content file is in place. A browser page starts with the first scene's alone
    // and gets the rest after the first frame; until then the runner holds the game (it checks
    // the other scenes before any of them can load).
    virtual bool ContentArrived() { return true; }
    // The game asked to quit (the quit dialog's yes).
    virtual bool QuitRequested() const = 0;

    // A new run of the game on these services starts: forget the last run's pictures and sounds;
    // the new run's are found in `assets`, which outlive it.
    virtual void NewGame(const engine::Assets&) {}
};

}  // namespace app
