// What the driver needs from a running app: a game it can restart on the same store, a frame
// of fixed length, and the platform's switches and records. The headless back end is one host;
// the desktop back end can be another (it adds real screenshots).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/platform.h"

namespace app {

class Host {
public:
    virtual ~Host() = default;

    // Starts the app (again, on the same store, when it runs). False with `errors` when the
    // content is broken.
    virtual bool Start(std::string& errors) = 0;
    virtual Game* Running() = 0;
    virtual void Frame() = 0;
    virtual float FrameLength() const = 0;

    virtual engine::KeyValueStore& Store() = 0;
    virtual void SetNetwork(bool reachable) = 0;
    virtual void SetLanguage(engine::Language language) = 0;
    // Whether the device is a phone, whose back key brings up the quit dialog. False with a
    // reason when this back end cannot be one.
    virtual bool SetPhone(bool phone, std::string& error) = 0;
    // The app goes to the background (or returns): there the game stands still and its sound
    // pauses, as on the desktop; the return is the game's notice to show an interstitial.
    virtual void SetBackground(bool background) = 0;
    // What the player's clipboard holds from now on (nothing: the device has none). False with a
    // reason when this back end's clipboard is not the driver's to set.
    virtual bool SetClipboard(const std::optional<std::string>& text, std::string& error) {
        (void)text;
        error = "this back end's clipboard is the system's";
        return false;
    }
    // From now on every save is refused for `why` (nothing: saves go through again). False with a
    // reason when this back end's store is not the driver's to break.
    virtual bool RefuseSaves(std::optional<engine::SaveFailure> why, std::string& error) {
        (void)why;
        error = "this back end's store is the system's";
        return false;
    }

    // Clips started since the last call, by file name without extension, in order.
    virtual std::vector<std::string> TakeSounds() = 0;
    // Clips of the looping sources that play now.
    virtual std::vector<std::string> PlayingLoops() = 0;
    virtual std::vector<std::string> LogLines() const = 0;
    virtual std::vector<std::string> OpenedUrls() const = 0;
    virtual bool QuitRequested() const = 0;

    // Saves what the last frame showed as PNG; false with a reason when this host cannot.
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    // Runs `seconds` on the clock as the window's own run does (frames paced to the display, a
    // rest while nothing moves) instead of fixed frames; false with a reason when this host
    // has no clock of its own.
    virtual bool PlayOnTheClock(double seconds, std::string& error) {
        (void)seconds;
        error = "playing on the clock: not available on this back end (the window's, without --headless)";
        return false;
    }
};

// Runs another host, passing every call on: a base for hosts that watch or count some of the
// calls (benchmarks, tests) and override only those.
class ForwardingHost : public Host {
public:
    explicit ForwardingHost(Host& inner) : inner_(inner) {}

    bool Start(std::string& errors) override { return inner_.Start(errors); }
    Game* Running() override { return inner_.Running(); }
    void Frame() override { inner_.Frame(); }
    float FrameLength() const override { return inner_.FrameLength(); }
    engine::KeyValueStore& Store() override { return inner_.Store(); }
    void SetNetwork(bool reachable) override { inner_.SetNetwork(reachable); }
    void SetLanguage(engine::Language language) override { inner_.SetLanguage(language); }
    bool SetPhone(bool phone, std::string& error) override { return inner_.SetPhone(phone, error); }
    void SetBackground(bool background) override { inner_.SetBackground(background); }
    bool SetClipboard(const std::optional<std::string>& text, std::string& error) override {
        return inner_.SetClipboard(text, error);
    }
    bool RefuseSaves(std::optional<engine::SaveFailure> why, std::string& error) override {
        return inner_.RefuseSaves(why, error);
    }
    std::vector<std::string> TakeSounds() override { return inner_.TakeSounds(); }
    std::vector<std::string> PlayingLoops() override { return inner_.PlayingLoops(); }
    std::vector<std::string> LogLines() const override { return inner_.LogLines(); }
    std::vector<std::string> OpenedUrls() const override { return inner_.OpenedUrls(); }
    bool QuitRequested() const override { return inner_.QuitRequested(); }
    bool Screenshot(const std::string& file, std::string& error) override { return inner_.Screenshot(file, error); }
    bool PlayOnTheClock(double seconds, std::string& error) override { return inner_.PlayOnTheClock(seconds, error); }

private:
    Host& inner_;
};

}  // namespace app
