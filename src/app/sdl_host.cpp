#include "app/sdl_host.h"

#include "app/clip_names.h"
#include "platform/store/memory_store.h"
#include "platform/store/open_or_recover.h"

namespace app {

std::unique_ptr<engine::KeyValueStore> OpenStore(const Options& options, const std::string& fallback, engine::LogSink& log,
                                                 std::string& error) {
    if (!options.store.empty()) return store::OpenGiven(options.store, log, error);
    if (fallback.empty()) return std::make_unique<store::MemoryStore>();
    return store::OpenOrRecover(fallback, log);
}

std::unique_ptr<SdlHost> SdlHost::Create(const Options& options, std::string& error) {
    std::unique_ptr<SdlHost> host(new SdlHost(options));
    sdl::DesktopOptions desktop;
    desktop.window.fullscreen = options.fullscreen;
    desktop.keepLog = true;
    host->desktop_ = sdl::Desktop::Open(desktop, error);
    if (!host->desktop_) return nullptr;
    host->store_ = OpenStore(options, "", host->desktop_->Log(), error);
    if (!host->store_) return nullptr;
    auto& device = host->desktop_->Device();
    if (options.offline) device.ForceNetwork(false);
    if (!options.language.empty()) device.ForceLanguage(engine::ParseLanguage(options.language));
    host->desktop_->Audio().RecordStarts(true);
    return host;
}

SdlHost::~SdlHost() {
    game_.reset();  // the game lets go of its services before they close
}

bool SdlHost::Start(std::string& errors) {
    game_.reset();
    soundsTaken_ = 0;
    desktop_->NewGame();
    desktop_->Device().ClearQuit();
    game_ = Game::Start(options_, desktop_->Services(store_.get()), errors);
    return game_ != nullptr;
}

void SdlHost::Frame() {
    if (!game_) return;
    if (!desktop_->PumpEvents(game_->Engine())) closed_ = true;
    game_->Frame(FrameLength());
    desktop_->Present(game_->Engine());
}

std::vector<std::string> SdlHost::TakeSounds() {
    std::vector<std::string> names;
    const auto& started = desktop_->Audio().Started();
    for (; soundsTaken_ < started.size(); ++soundsTaken_) names.push_back(ClipName(game_.get(), started[soundsTaken_]));
    return names;
}

std::vector<std::string> SdlHost::PlayingLoops() {
    std::vector<std::string> names;
    for (auto clip : desktop_->Audio().PlayingClips()) names.push_back(ClipName(game_.get(), clip));
    return names;
}

bool SdlHost::Screenshot(const std::string& file, std::string& error) {
    if (!game_) {
        error = "no game running";
        return false;
    }
    return desktop_->Screenshot(game_->Engine(), file, error);
}

}  // namespace app
