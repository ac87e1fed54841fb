// The app without a window or sound card: fixed 1/60 s frames through the runner, recorded
// sounds, scripted device answers, a store in memory (or the SQLite file that --store names).
#pragma once

#include <memory>

#include "app/backend.h"
#include "app/options.h"
#include "app/runner_host.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/refusable_store.h"

namespace app {

class HeadlessHost : public RunnerHost, public Backend {
public:
    // A store file that cannot be used is recovered (store::OpenGiven); null, with the reason in
    // `error`, only when --store names a file that is not this game's save.
    static std::unique_ptr<HeadlessHost> Create(const Options& options, std::string& error);
    ~HeadlessHost() override;

    engine::KeyValueStore& Store() override { return *store_; }
    bool SetClipboard(const std::optional<std::string>& text, std::string&) override {
        platform_.device.clipboard = text;
        return true;
    }
    bool SetPhone(bool phone, std::string&) override {
        platform_.device.phone = phone;
        return true;
    }
    bool RefuseSaves(std::optional<engine::SaveFailure> why, std::string&) override {
        store_->Refuse(why);
        return true;
    }
    void SetBackground(bool background) override;

    std::vector<std::string> TakeSounds() override;
    std::vector<std::string> PlayingLoops() override;
    std::vector<std::string> LogLines() const override { return platform_.log.Lines(); }
    std::vector<std::string> OpenedUrls() const override { return platform_.device.openedUrls; }
    bool QuitRequested() const override { return platform_.device.quitRequested; }
    bool Screenshot(const std::string& file, std::string& error) override;

    // The back end's side of a frame.
    engine::Services Services() override { return platform_.Services(*store_); }
    void ForceNetwork(bool reachable) override { platform_.device.network = reachable; }
    void ForceLanguage(engine::Language language) override { platform_.device.language = language; }
    bool Input(engine::Engine&) override { return true; }
    // In the background no frame runs: the game clock, fades and timed steps wait.
    bool InBackground() const override { return background_; }
    // The draw list is the record of what a frame shows; nothing else to do.
    void Present(const engine::Engine&) override {}
    void NewGame(const engine::Assets& assets) override;

    headless::ScriptedDevice& Device() { return platform_.device; }
    headless::RecordingAudio& Audio() { return platform_.audio; }

private:
    explicit HeadlessHost(Options options) : RunnerHost(std::move(options)) {}
    Backend& RunnerBackend() override { return *this; }

    headless::Platform platform_;
    std::unique_ptr<headless::RefusableStore> store_;
    size_t soundsTaken_ = 0;
    bool background_ = false;
};

}  // namespace app
