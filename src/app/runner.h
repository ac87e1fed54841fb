// The game as every back end runs it: one call does one frame (input, the game's steps, the
// draw list, and the present when the picture changed) and returns. The runner has no loop and
// never waits; a desktop timer, a headless driver, a benchmark or a browser's animation frame
// calls Frame at its own pace, and asks NextFrameIn how long it may rest.
//
//   std::string errors;
//   auto runner = app::Runner::Start(options, backend, errors);   // null: broken content
//   while (!runner->QuitRequested()) {
//       wait up to runner->NextFrameIn() seconds, or until input arrives;
//       runner->FrameAt(seconds on a steady clock);
//   }
//
// When a frame's draw list equals the one presented last, nothing is drawn or presented. The
// desktop reads the first scene on a thread of its own while its window opens
// (Game::CheckFirst) and hands that game to Open; the runner checks the other scenes after the
// first frame is presented, before any of them can load. A back end without threads calls
// Start, which checks everything first.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/backend.h"
#include "app/game.h"
#include "app/options.h"

namespace app {

class Runner {
public:
    // A still picture is looked at again this often, for what changes outside the game's own
    // clock (the network going away shows within this time).
    static constexpr double kLongestRest = 0.5;
    // The longest step one frame takes beyond a planned rest: a stalled machine does not jump
    // the game clock.
    static constexpr double kLongestStep = 0.1;

    // Checks every scene file, then opens the first scene on the back end's services. Null with
    // one line per fault in `errors` when the content is broken.
    static std::unique_ptr<Runner> Start(const Options& options, Backend& backend, std::string& errors);
    // The same for a game already checked.
    static std::unique_ptr<Runner> Open(std::unique_ptr<Game> checked, const Options& options, Backend& backend,
                                        std::string& errors);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // One frame that steps the game clock by `deltaTime` seconds (scripts, fixed-step runs).
    void Frame(float deltaTime);
    // One frame at `now`, seconds on a steady clock: the step is the time since the last frame
    // (1/60 s for the first), at most the planned rest plus kLongestStep.
    void FrameAt(double now);

    // The player closed the program, the game asked to quit, or the content is broken.
    bool QuitRequested() const { return closed_ || backend_.QuitRequested(); }
    // Checks the scenes not checked yet (when the game was opened after Game::CheckFirst); one
    // line per fault, empty when the content is sound. A fault stops the runner.
    const std::string& CheckContent();
    // Whether the last frame presented a picture (false: it showed what was presented before).
    bool Presented() const { return presented_; }
    // Frames presented since the start.
    long Presents() const { return presents_; }
    // Seconds after the last frame at which the next one is wanted: until the next visible step
    // of whatever moves (a fader's next shade, a tween's next pixel, a blinker's flip), delayed
    // call or timer, at most kLongestRest; 0: the display's next frame.
    double NextFrameIn() const { return nextIn_; }
    // For a back end that runs a frame whenever something outside the game's clock changes
    // (input, the network, a picture decoded, the content arriving): a still picture then needs
    // no look every kLongestRest, and NextFrameIn is infinity while nothing is due.
    void RestUntilWoken() { longestRest_ = std::numeric_limits<double>::infinity(); }

    Game& GetGame() { return *game_; }
    engine::Engine& Engine() { return game_->Engine(); }

private:
    Runner(std::unique_ptr<Game> game, Backend& backend) : game_(std::move(game)), backend_(backend) {}
    void Step(float deltaTime);

    std::unique_ptr<Game> game_;
    Backend& backend_;
    std::string contentFaults_;
    engine::DrawList shown_;  // what the back end presented last
    bool presented_ = false;
    bool closed_ = false;
    long presents_ = 0;
    double nextIn_ = 0;
    double longestRest_ = kLongestRest;
    std::optional<double> lastAt_;  // the steady clock at the last FrameAt, if the last frame was one
};

// The command line's device switches (--offline, --lang) on a back end: the one place they are
// applied, when the back end opens.
void ApplyDeviceOptions(const Options& options, Backend& backend);

}  // namespace app
