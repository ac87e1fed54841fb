// What every host that runs the game in this process shares: the runner on one back end, started
// again on the same store when the driver asks, stepped in fixed 1/60 s frames, and the driver's
// network and language switches passed to that back end.
#pragma once

#include <memory>
#include <string>

#include "app/backend.h"
#include "app/host.h"
#include "app/options.h"
#include "app/runner.h"

namespace app {

class RunnerHost : public Host {
public:
    bool Start(std::string& errors) override {
        runner_.reset();  // the old run ends before the new one begins, as a restarted app would
        runner_ = Runner::Start(options_, RunnerBackend(), errors);
        return runner_ != nullptr;
    }
    Game* Running() override { return runner_ ? &runner_->GetGame() : nullptr; }
    void Frame() override {
        if (runner_) runner_->Frame(FrameLength());
    }
    float FrameLength() const override { return 1.0f / 60.0f; }

    void SetNetwork(bool reachable) override { RunnerBackend().ForceNetwork(reachable); }
    void SetLanguage(engine::Language language) override { RunnerBackend().ForceLanguage(language); }

    // Null until Start succeeds.
    Runner* GetRunner() { return runner_.get(); }
    const Runner* GetRunner() const { return runner_.get(); }

protected:
    explicit RunnerHost(Options options) : options_(std::move(options)) {}
    // The back end the runner runs on.
    virtual Backend& RunnerBackend() = 0;
    // Ends the run. A host calls it in its destructor: the game lets go of its services before
    // the host's own members, which hold them, go.
    void EndRun() { runner_.reset(); }

private:
    Options options_;
    std::unique_ptr<Runner> runner_;
};

}  // namespace app
