// The app without a window or sound card: fixed 1/60 s frames, recorded sounds, scripted device
// answers, a store in memory (or the SQLite file that --store names).
#pragma once

#include <memory>

#include "app/host.h"
#include "app/options.h"
#include "platform/headless/headless_platform.h"

namespace app {

class HeadlessHost : public Host {
public:
    // A store file that cannot be used is recovered (store::OpenGiven); null, with the reason in
    // `error`, only when --store names a file that is not this game's save.
    static std::unique_ptr<HeadlessHost> Create(const Options& options, std::string& error);

    bool Start(std::string& errors) override;
    Game* Running() override { return game_.get(); }
    void Frame() override;
    float FrameLength() const override { return 1.0f / 60.0f; }

    engine::KeyValueStore& Store() override { return *store_; }
    void SetNetwork(bool reachable) override { device_.network = reachable; }
    void SetLanguage(engine::Language language) override { device_.language = language; }

    std::vector<std::string> TakeSounds() override;
    std::vector<std::string> PlayingLoops() override;
    std::vector<std::string> LogLines() const override { return log_.Lines(); }
    std::vector<std::string> OpenedUrls() const override { return device_.openedUrls; }
    bool QuitRequested() const override { return device_.quitRequested; }
    bool Screenshot(const std::string& file, std::string& error) override;

    headless::ScriptedDevice& Device() { return device_; }
    headless::RecordingAudio& Audio() { return audio_; }

private:
    explicit HeadlessHost(Options options) : options_(std::move(options)) {}

    Options options_;
    std::unique_ptr<engine::KeyValueStore> store_;
    headless::RecordingAudio audio_;
    headless::ScriptedDevice device_;
    headless::FixedGlyphs glyphs_;
    headless::RecordingLog log_;
    std::unique_ptr<Game> game_;
    size_t soundsTaken_ = 0;
};

// Parses --lang and the locale variables' style of codes; English for anything unknown.
engine::Language LanguageFromOption(const std::string& code);

}  // namespace app
