#include "app/runner.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kFirstStep = 1.0f / 60.0f;
}

void ApplyDeviceOptions(const Options& options, Backend& backend) {
    if (options.offline) backend.ForceNetwork(false);
    if (!options.language.empty()) backend.ForceLanguage(engine::ParseLanguage(options.language));
}

std::unique_ptr<Runner> Runner::Start(const Options& options, Backend& backend, std::string& errors) {
    return Open(Game::Check(options, errors), options, backend, errors);
}

std::unique_ptr<Runner> Runner::Open(std::unique_ptr<Game> checked, const Options& options, Backend& backend,
                                     std::string& errors) {
    if (!checked) return nullptr;
    // Comes before the scene opens, so that clearing the last run's records cannot wipe what the
    // first scene does.
    backend.NewGame(checked->Assets());
    if (!checked->Open(options, backend.Services(), errors)) return nullptr;
    return std::unique_ptr<Runner>(new Runner(std::move(checked), backend));
}

Runner::~Runner() = default;

void Runner::Frame(float deltaTime) {
    // Forgets the clock reading, so a later FrameAt starts again with 1/60 s instead of the whole
    // gap.
    lastAt_.reset();
    Step(deltaTime);
}

void Runner::FrameAt(double now) {
    double step = kFirstStep;
    // After a rest with nothing due the clock needs no more than a look's worth.
    const double planned = std::isfinite(nextIn_) ? nextIn_ : kLongestRest;
    if (lastAt_) step = std::clamp(now - *lastAt_, 0.0, planned + kLongestStep);
    lastAt_ = now;
    Step(static_cast<float>(step));
}

const std::string& Runner::CheckContent() {
    if (!game_->AllChecked()) {
        contentFaults_ = game_->CheckOthers();
        if (!contentFaults_.empty()) closed_ = true;
    }
    return contentFaults_;
}

void Runner::Step(float deltaTime) {
    // The first frame shows the first scene; no other can load before they are all checked.
    if (presents_ > 0 && !game_->AllChecked() && !backend_.ContentArrived()) {
        presented_ = false;
        nextIn_ = kLongestRest;  // the page wakes it when the content is in; a look now and then all the same
        return;
    }
    if (presents_ > 0 && !CheckContent().empty()) {
        presented_ = false;
        return;
    }
    engine::Engine& engine = game_->Engine();
    if (!backend_.Input(engine)) closed_ = true;
    if (backend_.InBackground()) {
        // The game stands still out of sight; input wakes it.
        presented_ = false;
        nextIn_ = kLongestRest;
        return;
    }
    game_->Frame(deltaTime);
    const bool redraw = backend_.TakeRedraw();
    presented_ = redraw || presents_ == 0 || !engine.Drawn().SameFrame(shown_);
    if (presented_) {
        backend_.Present(engine);
        shown_ = engine.Drawn();
        ++presents_;
    }
    // Whatever moves asks for the frame of its next visible step; until then nothing is run.
    const double now = engine.Time().time;
    const double due = engine.NextDue();
    nextIn_ = due <= now ? 0 : std::min(due - now, longestRest_);
}

}  // namespace app
