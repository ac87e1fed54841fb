/*
 * Runs the game against an in-memory platform whose audio events, log and device answers can be
 * read back afterwards. Create puts the store in place before the host is handed out. From then on
 * TakeSounds reads the audio record through a mark that NewGame resets, and the background flag is
 * shared by SetBackground, PlayingLoops and NewGame.
 */
#include "app/headless_host.h"

#include "app/clip_names.h"
#include "app/svg_snapshot.h"
#include "app/open_store.h"

namespace app {

std::unique_ptr<HeadlessHost> HeadlessHost::Create(const Options& options, std::string& error) {
    std::unique_ptr<HeadlessHost> host(new HeadlessHost(options));
    // The host is built before its store because OpenStore writes into the host's own log.
    auto store = OpenStore(options, "", host->platform_.log, error);
    if (!store) return nullptr;
    host->store_ = std::make_unique<headless::RefusableStore>(std::move(store));
    ApplyDeviceOptions(options, *host);
    return host;
}

HeadlessHost::~HeadlessHost() {
    EndRun();  // the game lets go of its services before they go
}

void HeadlessHost::NewGame(const engine::Assets&) {
    // List and mark are reset together: a mark of 7 kept over a cleared list would hide the new
    // run's first seven events.
    platform_.audio.ClearEvents();
    soundsTaken_ = 0;
    platform_.device.quitRequested = false;  // a new run of the app
    background_ = false;
}

void HeadlessHost::SetBackground(bool background) {
    background_ = background;
    if (Runner* runner = GetRunner()) runner->Engine().SetPaused(background);
}

std::vector<std::string> HeadlessHost::TakeSounds() {
    std::vector<std::string> names;
    const auto& events = platform_.audio.Events();
    // Events of other kinds give no name but still move the mark, so no event is looked at twice.
    for (; soundsTaken_ < events.size(); ++soundsTaken_) {
        const auto& ev = events[soundsTaken_];
        if (ev.kind == headless::AudioEvent::Kind::OneShot || ev.kind == headless::AudioEvent::Kind::Play)
            names.push_back(ClipName(Running(), ev.clip));
    }
    return names;
}

std::vector<std::string> HeadlessHost::PlayingLoops() {
    std::vector<std::string> names;
    if (background_) return names;  // paused with the app
    for (auto clip : platform_.audio.PlayingClips()) names.push_back(ClipName(Running(), clip));
    return names;
}

bool HeadlessHost::Screenshot(const std::string& file, std::string& error) {
    Runner* runner = GetRunner();
    if (!runner) {
        error = "no game runs";
        return false;
    }
    return WriteSnapshotPng(runner->Engine().Drawn(), runner->GetGame().Assets(), file, error);
}

}  // namespace app
