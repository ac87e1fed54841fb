#include "app/headless_host.h"

#include "app/clip_names.h"
#include "app/svg_snapshot.h"
#include "platform/store/memory_store.h"
#include "platform/store/open_or_recover.h"

namespace app {

engine::Language LanguageFromOption(const std::string& code) { return engine::ParseLanguage(code); }

std::unique_ptr<HeadlessHost> HeadlessHost::Create(const Options& options, std::string& error) {
    std::unique_ptr<HeadlessHost> host(new HeadlessHost(options));
    if (options.store.empty()) {
        host->store_ = std::make_unique<store::MemoryStore>();
    } else if (!(host->store_ = store::OpenGiven(options.store, host->log_, error))) {
        return nullptr;
    }
    host->device_.network = !options.offline;
    if (!options.language.empty()) host->device_.language = LanguageFromOption(options.language);
    return host;
}

bool HeadlessHost::Start(std::string& errors) {
    game_.reset();  // the old run ends before the new one begins, as a restarted app would
    audio_.ClearEvents();
    soundsTaken_ = 0;
    device_.quitRequested = false;  // a new run of the app
    engine::Services services{&audio_, &device_, store_.get(), &glyphs_, &log_};
    game_ = Game::Start(options_, services, errors);
    return game_ != nullptr;
}

void HeadlessHost::Frame() {
    if (game_) game_->Frame(FrameLength());
}

std::vector<std::string> HeadlessHost::TakeSounds() {
    std::vector<std::string> names;
    const auto& events = audio_.Events();
    for (; soundsTaken_ < events.size(); ++soundsTaken_) {
        const auto& ev = events[soundsTaken_];
        if (ev.kind == headless::AudioEvent::Kind::OneShot || ev.kind == headless::AudioEvent::Kind::Play)
            names.push_back(ClipName(game_.get(), ev.clip));
    }
    return names;
}

std::vector<std::string> HeadlessHost::PlayingLoops() {
    std::vector<std::string> names;
    for (auto clip : audio_.PlayingClips()) names.push_back(ClipName(game_.get(), clip));
    return names;
}

bool HeadlessHost::Screenshot(const std::string& file, std::string& error) {
    if (!game_) {
        error = "no game runs";
        return false;
    }
    return WriteSnapshotPng(game_->Engine().Drawn(), game_->Assets(), file, error);
}

}  // namespace app
