// Inside the driver: one script run on one host. The script language is two tables, the
// commands and the checks of `expect`, each row with its name, the words it takes, what it
// does and its help line; `help` prints them. For the driver's own files only.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/host.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "platform/ads/house_ads.h"

namespace app::driver {

// A failed command or check: what was expected and what was found.
struct Failure {
    std::string expected, found;
};

using Args = std::vector<std::string>;
using Result = std::optional<Failure>;

inline constexpr size_t kAnyNumber = std::numeric_limits<size_t>::max();

std::optional<double> Number(const std::string& s);
std::optional<bool> Truth(const std::string& s);
// The words with spaces between; "none" for no words.
std::string Join(const std::vector<std::string>& words);
std::string Format(double v);

class Session;

// A command: `name` and its words (`minWords` to `maxWords` of them after the name).
struct Command {
    enum class Needs {
        Nothing,  // sets the stage: works before the app starts, and after it quit
        Game,     // starts the app first if it does not run; refused once it quit
    };
    const char* name;
    const char* form;  // the line as help shows it
    size_t minWords, maxWords;
    Needs needs;
    Result (Session::*run)(const Args&);
    const char* help;
};

// A check: `expect NAME` and its words (`minWords` to `maxWords` after the name).
struct Check {
    const char* name;
    const char* form;
    size_t minWords, maxWords;
    bool afterQuit;  // looks at what the app left behind, so it also works once it quit
    Result (Session::*run)(const Args&);
    const char* help;
};

const std::vector<Command>& Commands();
const std::vector<Check>& Checks();

class Session {
public:
    Session(Host& host, std::ostream& out) : host_(host), out_(out) {}

    int Run(const std::string& text, const std::string& label);

    // Commands (driver.cpp)
    Result Store(const Args& a);
    Result Saves(const Args& a);
    Result Network(const Args& a);
    Result Lang(const Args& a);
    Result Device(const Args& a);
    Result Clipboard(const Args& a);
    Result Start(const Args& a);
    Result Restart(const Args& a);
    Result Print(const Args& a);
    Result Help(const Args& a);
    Result Tap(const Args& a);
    Result TapPoint(const std::string& x, const std::string& y);
    Result Swipe(const Args& a);
    Result Press(const Args& a);
    Result Choose(const Args& a);
    Result Slide(const Args& a);
    Result Key(const Args& a);
    Result Wait(const Args& a);
    Result Play(const Args& a);
    Result Background(const Args& a);
    Result Foreground(const Args& a);
    Result Call(const Args& a);
    Result Goto(const Args& a);
    Result Screenshot(const Args& a);
    Result Dump(const Args& a);
    Result Ads(const Args& a);
    Result Soak(const Args& a);
    Result Expect(const Args& a);

    // Checks (driver_checks.cpp)
    Result ExpectScene(const Args& a);
    Result ExpectFlag(const Args& a);
    Result ExpectStrip(const Args& a);
    Result ExpectSounds(const Args& a);
    Result ExpectPlaying(const Args& a);
    Result ExpectActive(const Args& a);
    Result ExpectDrawn(const Args& a);
    Result ExpectPosition(const Args& a);
    Result ExpectStore(const Args& a);
    Result ExpectLog(const Args& a);
    Result ExpectOpened(const Args& a);
    Result ExpectOverlay(const Args& a);
    Result ExpectVisible(const Args& a);
    Result ExpectText(const Args& a);
    Result ExpectFocus(const Args& a);
    Result ExpectNamed(const Args& a);
    Result ExpectList(const Args& a);
    Result ExpectQuit(const Args& a);
    Result ExpectRequests(const Args& a);

private:
    Result Execute(const Args& a);
    Result EnsureStarted();
    engine::Engine& E() { return host_.Running()->Engine(); }

    void Frames(long n) {
        for (long i = 0; i < n; ++i) host_.Frame();
    }
    // Frames until `done` holds, for at most `seconds` of game time.
    bool FramesUntil(const std::function<bool()>& done, double seconds);
    void TapAt(engine::Vec2 p);
    engine::GameObject* Object(const std::string& path, Result& failure);
    // Whether the focus ring is on TARGET ([Class.]Handler, a path, an option's text) (driver_keys.cpp).
    bool FocusIsOn(const std::string& target);
    std::string FocusName();
    ads::HouseAds* HouseAds() { return host_.Running() ? host_.Running()->HouseAds() : nullptr; }

    Host& host_;
    std::ostream& out_;
    bool started_ = false;
    bool quit_ = false;
};

}  // namespace app::driver
