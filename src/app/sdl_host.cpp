#include "app/sdl_host.h"

#include "app/clip_names.h"

namespace app {

std::unique_ptr<SdlHost> SdlHost::Create(const Options& options, std::string& error) {
    std::unique_ptr<SdlHost> host(new SdlHost(options));
    sdl::DesktopOptions desktop;
    desktop.keepLog = true;
    host->backend_ = DesktopBackend::Open(options, desktop, "", error);
    if (!host->backend_) return nullptr;
    host->Desktop().Audio().RecordStarts(true);
    return host;
}

SdlHost::~SdlHost() {
    runner_.reset();  // the game lets go of its services before they close
}

bool SdlHost::Start(std::string& errors) {
    runner_.reset();
    soundsTaken_ = 0;
    runner_ = Runner::Start(options_, *backend_, errors);
    return runner_ != nullptr;
}

void SdlHost::Frame() {
    if (runner_) runner_->Frame(FrameLength());
}

bool SdlHost::SetPhone(bool phone, std::string& error) {
    if (!phone) return true;
    error = "a phone: not available on the desktop back end (run with --headless)";
    return false;
}

void SdlHost::SetBackground(bool background) {
    if (runner_) backend_->Desktop().SetBackground(runner_->Engine(), background);
}

std::vector<std::string> SdlHost::TakeSounds() {
    std::vector<std::string> names;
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
    if (!runner_) {
        error = "no game running";
        return false;
    }
    return Desktop().Screenshot(runner_->Engine(), file, error);
}

}  // namespace app
