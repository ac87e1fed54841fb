/*
 * Runs the driver's commands against a real window, sound and log, on top of the runner that
 * RunnerHost owns. Create opens the back end, Start begins a game on it, and the calls that need a
 * game fail or do nothing until then.
 */
#include "app/sdl_host.h"

#include <iostream>

#include "app/clip_names.h"
#include "app/clock_run.h"

namespace app {

std::unique_ptr<SdlHost> SdlHost::Create(const Options& options, std::string& error) {
    std::unique_ptr<SdlHost> host(new SdlHost(options));
    sdl::DesktopOptions desktop;
    desktop.keepLog = true;
    host->backend_ = DesktopBackend::Open(options, desktop, "", error);
    if (!host->backend_) return nullptr;
    // Recording goes on before the first Start, so the opening scene's sounds are in the list too.
    host->Desktop().Audio().RecordStarts(true);
    host->frameStats_ = options.frameStats;
    return host;
}

// The runner sits in the base class, which is destroyed after this class's members: without EndRun
// it would outlive the `backend_` it refers to.
SdlHost::~SdlHost() {
    EndRun();  // the game lets go of its services before they close
}

bool SdlHost::Start(std::string& errors) {
    soundsTaken_ = 0;  // the new run's sound starts are recorded afresh
    return RunnerHost::Start(errors);
}

bool SdlHost::SetPhone(bool phone, std::string& error) {
    if (!phone) return true;
    error = "a phone: not available on the desktop back end (run with --headless)";
    return false;
}

void SdlHost::SetBackground(bool background) {
    if (Runner* runner = GetRunner()) backend_->Desktop().SetBackground(runner->Engine(), background);
}

std::vector<std::string> SdlHost::TakeSounds() {
    std::vector<std::string> names;
    // `soundsTaken_` marks how far the list was read: with 5 starts recorded and 3 taken, this
    // returns 2 names and moves the mark to 5.
    const auto& started = Desktop().Audio().Started();
    for (; soundsTaken_ < started.size(); ++soundsTaken_) names.push_back(ClipName(Running(), started[soundsTaken_]));
    return names;
}

std::vector<std::string> SdlHost::PlayingLoops() {
    std::vector<std::string> names;
    for (auto clip : Desktop().Audio().PlayingClips()) names.push_back(ClipName(Running(), clip));
    return names;
}

bool SdlHost::Screenshot(const std::string& file, std::string& error) {
    Runner* runner = GetRunner();
    if (!runner) {
        error = "no game running";
        return false;
    }
    return Desktop().Screenshot(runner->Engine(), file, error);
}

bool SdlHost::PlayOnTheClock(double seconds, std::string& error) {
    Runner* runner = GetRunner();
    if (!runner) {
        error = "no game running";
        return false;
    }
    PresentCount count;
    RunOnTheClock(*runner, Desktop().GetWindow(), count, seconds);
    if (frameStats_) count.Print(std::cout, Desktop().GetWindow().RefreshPeriod());
    return true;
}

}  // namespace app
