#include "app/driver.h"
#include "app/soak.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/presentation/fade_manager.h"
#include "game/state/flag_manager.h"
#include "platform/ads/house_ads.h"

namespace app {

namespace {

// A failed command or check: what was expected and what was found.
struct Failure {
    std::string expected, found;
};

using Args = std::vector<std::string>;

std::vector<std::string> Tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a closing quote";
                return {};
            }
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

std::optional<double> Number(const std::string& s) {
    // strtod, as libc++ 14 (the web build's) has no floating-point from_chars; what from_chars
    // would refuse (a sign "+", spaces, hexadecimal) is refused here too.
    if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])) ||
        s.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno == ERANGE || end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

std::optional<bool> Truth(const std::string& s) {
    if (s == "true" || s == "on" || s == "1" || s == "yes") return true;
    if (s == "false" || s == "off" || s == "0" || s == "no") return false;
    return std::nullopt;
}

std::string Join(const std::vector<std::string>& words) {
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
    return s.empty() ? "none" : s;
}

std::string Format(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

class Driver {
public:
    Driver(Host& host, std::ostream& out) : host_(host), out_(out) {}

    int Run(const std::string& text, const std::string& label);

private:
    std::optional<Failure> Execute(const Args& a);
    std::optional<Failure> EnsureStarted();
    engine::Engine& E() { return host_.Running()->Engine(); }

    void Frames(long n) {
        for (long i = 0; i < n; ++i) host_.Frame();
    }
    // Frames until `done` holds, for at most `seconds` of game time.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        long limit = std::lround(seconds / host_.FrameLength());
        for (long i = 0; i <= limit; ++i) {
            if (done()) return true;
            host_.Frame();
        }
        return done();
    }
    void TapAt(engine::Vec2 p) {
        E().QueuePointer(engine::PointerPhase::Down, p);
        E().QueuePointer(engine::PointerPhase::Up, p);
        host_.Frame();
    }

    std::optional<Failure> Tap(const Args& a);
    std::optional<Failure> Press(const Args& a);
    std::optional<Failure> Choose(const Args& a);
    std::optional<Failure> Slide(const Args& a);
    std::optional<Failure> Call(const Args& a);
    std::optional<Failure> Wait(const Args& a);
    std::optional<Failure> Expect(const Args& a);
    std::optional<Failure> Dump(const Args& a);

    engine::GameObject* Object(const std::string& path, std::optional<Failure>& failure) {
        engine::GameObject* o = E().Find(path);
        if (!o) failure = Failure{"an object at \"" + path + "\"", "nothing in scene \"" + E().SceneName() + "\""};
        return o;
    }

    std::optional<Failure> Ads(const Args& a);
    ads::HouseAds* HouseAds() { return host_.Running() ? host_.Running()->HouseAds() : nullptr; }

    Host& host_;
    std::ostream& out_;
    bool started_ = false;
    bool quit_ = false;
};

int Driver::Run(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        Args words = Tokenize(line, error);
        std::optional<Failure> failure;
        if (!error.empty()) {
            failure = Failure{error, "end of line"};
        } else if (!words.empty()) {
            failure = Execute(words);
        }
        if (failure) {
            out_ << label << ":" << number << ": " << line << "\n"
                 << "  expected: " << failure->expected << "\n"
                 << "  found:    " << failure->found << "\n";
            return 1;
        }
        if (started_ && host_.QuitRequested() && !quit_) {
            // The app has ended: only a restart, or a look at what it left in the store, follows.
            quit_ = true;
            out_ << label << ":" << number << ": the game quit\n";
        }
    }
    return 0;
}

std::optional<Failure> Driver::EnsureStarted() {
    if (started_) return std::nullopt;
    std::string errors;
    if (!host_.Start(errors)) return Failure{"the game to start", errors};
    started_ = true;
    return std::nullopt;
}

std::optional<Failure> Driver::Execute(const Args& a) {
    const std::string& cmd = a[0];
    auto arity = [&](size_t min, size_t max, const char* form) -> std::optional<Failure> {
        if (a.size() - 1 < min || a.size() - 1 > max) return Failure{std::string("\"") + form + "\"", Join(a)};
        return std::nullopt;
    };

    // Commands that set the stage before the app starts (and work while it runs).
    if (cmd == "store") {
        if (auto f = arity(2, 2, "store KEY VALUE")) return f;
        auto v = Number(a[2]);
        if (!v || *v != std::floor(*v)) return Failure{"an integer value", a[2]};
        engine::StoreEntry entry{a[1], static_cast<std::int32_t>(*v)};
        if (!host_.Store().WriteAll(std::span(&entry, 1))) return Failure{"the store to take the write", "a refusal"};
        return std::nullopt;
    }
    if (cmd == "network") {
        if (auto f = arity(1, 1, "network on|off")) return f;
        auto on = Truth(a[1]);
        if (!on) return Failure{"on or off", a[1]};
        host_.SetNetwork(*on);
        return std::nullopt;
    }
    if (cmd == "lang") {
        if (auto f = arity(1, 1, "lang CODE")) return f;
        host_.SetLanguage(engine::ParseLanguage(a[1]));
        return std::nullopt;
    }
    if (cmd == "start") return EnsureStarted();
    if (cmd == "restart") {
        started_ = false;
        quit_ = false;
        return EnsureStarted();
    }
    if (quit_) {
        bool looksAtStore = (cmd == "expect" && a.size() > 1 && (a[1] == "store" || a[1] == "quit")) ||
                            (cmd == "dump" && a.size() > 1 && a[1] == "store") || cmd == "print";
        if (!looksAtStore) return Failure{"restart, expect store, expect quit or dump store after the game quit", "\"" + cmd + "\""};
    }

    if (auto f = EnsureStarted()) return f;
    if (cmd == "tap") return Tap(a);
    if (cmd == "press") return Press(a);
    if (cmd == "choose") return Choose(a);
    if (cmd == "slide") return Slide(a);
    if (cmd == "call") return Call(a);
    if (cmd == "wait") return Wait(a);
    if (cmd == "expect") return Expect(a);
    if (cmd == "dump") return Dump(a);
    if (cmd == "ads") return Ads(a);
    if (cmd == "soak") {
        if (auto f = arity(1, 2, "soak EVENTS [SEED]")) return f;
        long events = 0;
        std::uint64_t seed = 1;
        auto whole = [](const std::string& s, auto& v) {
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            return ec == std::errc() && end == s.data() + s.size();
        };
        if (!whole(a[1], events) || events < 0 || (a.size() > 2 && !whole(a[2], seed)))
            return Failure{"soak EVENTS [SEED] with whole numbers", Join(a)};
        std::string broken = RunSoak(host_, events, seed, out_);
        if (!broken.empty()) return Failure{"every invariant to hold", broken};
        return std::nullopt;
    }
    if (cmd == "key") {
        if (auto f = arity(1, 1, "key escape")) return f;
        if (a[1] != "escape" && a[1] != "back") return Failure{"escape (the back key)", a[1]};
        E().QueueKey(engine::Key::Escape);
        host_.Frame();
        return std::nullopt;
    }
    if (cmd == "background" || cmd == "foreground") {
        if (auto f = arity(0, 0, "background | foreground")) return f;
        E().SetPaused(cmd == "background");
        return std::nullopt;
    }
    if (cmd == "goto") {
        // Jumps through the fade, as the game itself changes scenes.
        if (auto f = arity(1, 2, "goto SCENE [INTERVAL]")) return f;
        auto interval = a.size() > 2 ? Number(a[2]) : std::optional<double>(0);
        if (!interval || *interval < 0) return Failure{"an interval in seconds", a[2]};
        if (!E().Scenes().IsReady(a[1])) return Failure{"a scene name", a[1]};
        auto* fade = game::FadeManager::Instance();
        if (!fade) return Failure{"a FadeManager", "none"};
        fade->LoadLevel(a[1], static_cast<float>(*interval));
        return std::nullopt;
    }
    if (cmd == "screenshot") {
        if (auto f = arity(1, 1, "screenshot FILE")) return f;
        std::string error;
        if (!host_.Screenshot(a[1], error)) return Failure{"a screenshot in " + a[1], error};
        return std::nullopt;
    }
    if (cmd == "print") {
        std::string rest;
        for (size_t i = 1; i < a.size(); ++i) rest += (i > 1 ? " " : "") + a[i];
        out_ << rest << "\n";
        return std::nullopt;
    }
    return Failure{"a command (tap, press, choose, slide, call, wait, key, expect, store, network, lang, "
                   "background, foreground, start, restart, goto, screenshot, dump, ads, soak, print)",
                   "\"" + cmd + "\""};
}

std::optional<Failure> Driver::Tap(const Args& a) {
    if (a.size() != 2) return Failure{"\"tap PATH\"", Join(a)};
    std::optional<Failure> f;
    engine::GameObject* o = Object(a[1], f);
    if (!o) return f;
    if (!o->ActiveInHierarchy()) return Failure{"\"" + a[1] + "\" active", "inactive"};
    engine::Rect r = o->WorldRect().Intersect(engine::kCanvasRect);
    if (r.w <= 0 || r.h <= 0) return Failure{"\"" + a[1] + "\" on screen", "outside the canvas"};
    TapAt({r.x + r.w / 2, r.y + r.h / 2});
    return std::nullopt;
}

// press [Class.]Handler: tap the visible control bound to that handler.
std::optional<Failure> Driver::Press(const Args& a) {
    if (a.size() != 2) return Failure{"\"press [Class.]Handler\"", Join(a)};
    std::string cls, handler = a[1];
    if (auto dot = a[1].find('.'); dot != std::string::npos) {
        cls = a[1].substr(0, dot);
        handler = a[1].substr(dot + 1);
    }
    std::vector<std::string> onScreen;
    for (const auto& vc : E().VisibleControls()) {
        auto* button = dynamic_cast<engine::Button*>(vc.control);
        if (!button) continue;
        for (const auto& b : button->onClick) {
            if (b.handlerName == handler && (cls.empty() || b.className == cls)) {
                TapAt({vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2});
                return std::nullopt;
            }
            onScreen.push_back(b.className + "." + b.handlerName);
        }
    }
    std::sort(onScreen.begin(), onScreen.end());
    onScreen.erase(std::unique(onScreen.begin(), onScreen.end()), onScreen.end());
    return Failure{"a visible control bound to " + a[1], "only " + Join(onScreen)};
}

// choose PATH TEXT: open the drop-down at PATH and tap the option whose text is TEXT (leading and
// trailing spaces ignored), scrolling the list as a player would.
std::optional<Failure> Driver::Choose(const Args& a) {
    if (a.size() != 3) return Failure{"\"choose PATH \\\"OPTION\\\"\"", Join(a)};
    std::optional<Failure> f;
    engine::GameObject* o = Object(a[1], f);
    if (!o) return f;
    auto* dropdown = o->GetComponent<engine::Dropdown>();
    if (!dropdown) return Failure{"a drop-down at " + a[1], "an object without one"};
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    const auto& options = dropdown->Options();
    int index = -1;
    for (size_t i = 0; i < options.size(); ++i)
        if (trim(options[i].text) == trim(a[2])) index = static_cast<int>(i);
    if (index < 0) return Failure{"an option \"" + a[2] + "\"", std::to_string(options.size()) + " options without it"};

    engine::Rect r = o->WorldRect();
    TapAt({r.x + r.w / 2, r.y + r.h / 2});
    if (!dropdown->IsOpen()) return Failure{"the list of " + a[1] + " open after a tap", "closed"};
    for (int guard = 0; guard < 1000 && (index < dropdown->FirstVisible() || index >= dropdown->FirstVisible() + dropdown->visibleItems); ++guard) {
        E().QueueScroll(index < dropdown->FirstVisible() ? -1.0f : 1.0f);
        host_.Frame();
    }
    engine::Rect item = dropdown->ItemRect(index - dropdown->FirstVisible());
    TapAt({item.x + item.w / 2, item.y + item.h / 2});
    if (dropdown->Value() != index) return Failure{"option " + std::to_string(index) + " picked", std::to_string(dropdown->Value())};
    return std::nullopt;
}

// slide PATH VALUE: press the slider where that value lies.
std::optional<Failure> Driver::Slide(const Args& a) {
    if (a.size() != 3) return Failure{"\"slide PATH VALUE\"", Join(a)};
    std::optional<Failure> f;
    engine::GameObject* o = Object(a[1], f);
    if (!o) return f;
    auto* slider = o->GetComponent<engine::Slider>();
    auto v = Number(a[2]);
    if (!slider) return Failure{"a slider at " + a[1], "an object without one"};
    if (!v) return Failure{"a value", a[2]};
    engine::Rect r = o->WorldRect();
    float t = (static_cast<float>(*v) - slider->minValue) / (slider->maxValue - slider->minValue);
    engine::Vec2 p{r.x + std::clamp(t, 0.0f, 1.0f) * r.w, r.y + r.h / 2};
    E().QueuePointer(engine::PointerPhase::Down, p);
    E().QueuePointer(engine::PointerPhase::Up, p);
    host_.Frame();
    return std::nullopt;
}

// call PATH:Class.Handler: call a handler directly, as a content author would.
std::optional<Failure> Driver::Call(const Args& a) {
    if (a.size() != 2) return Failure{"\"call PATH:Class.Handler\"", Join(a)};
    auto colon = a[1].rfind(':');
    auto dot = a[1].rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon) return Failure{"PATH:Class.Handler", a[1]};
    std::string path = a[1].substr(0, colon), cls = a[1].substr(colon + 1, dot - colon - 1), handler = a[1].substr(dot + 1);
    std::optional<Failure> f;
    engine::GameObject* o = Object(path, f);
    if (!o) return f;
    for (const auto& c : o->Components()) {
        if (c->IsDestroyed() || !c->Class() || c->Class()->Name() != cls) continue;
        const engine::Handler* h = c->Class()->FindHandler(handler);
        if (!h) return Failure{"a handler of " + cls + " named " + handler, Join(c->Class()->HandlerNames())};
        (*h)(*c);
        return std::nullopt;
    }
    return Failure{"a " + cls + " on " + path, "none"};
}

// wait N s | wait N frames | wait until scene NAME [within N s]
std::optional<Failure> Driver::Wait(const Args& a) {
    if (a.size() >= 4 && a[1] == "until" && a[2] == "scene") {
        double limit = 30;
        if (a.size() == 6 && a[4] == "within") {
            std::string t = a[5];
            if (!t.empty() && t.back() == 's') t.pop_back();
            auto v = Number(t);
            if (!v) return Failure{"a time in seconds", a[5]};
            limit = *v;
        } else if (a.size() != 4) {
            return Failure{"\"wait until scene NAME [within Ns]\"", Join(a)};
        }
        if (!FramesUntil([&] { return E().SceneName() == a[3]; }, limit))
            return Failure{"scene \"" + a[3] + "\" within " + Format(limit) + " s", "\"" + E().SceneName() + "\""};
        return std::nullopt;
    }
    std::string amount = a.size() > 1 ? a[1] : "";
    std::string unit = a.size() > 2 ? a[2] : "";
    if (unit.empty() && !amount.empty() && amount.back() == 's') {
        unit = "s";
        amount.pop_back();
    }
    auto v = Number(amount);
    if (!v || *v < 0 || a.size() > 3) return Failure{"\"wait N s\", \"wait N frames\" or \"wait until scene NAME\"", Join(a)};
    if (unit == "s" || unit == "seconds" || unit == "second") {
        Frames(std::lround(*v / host_.FrameLength()));
    } else if (unit == "frames" || unit == "frame") {
        Frames(std::lround(*v));
    } else {
        return Failure{"a unit (s or frames)", unit};
    }
    return std::nullopt;
}

std::optional<Failure> Driver::Expect(const Args& a) {
    if (a.size() < 2) return Failure{"\"expect WHAT ...\"", Join(a)};
    const std::string& what = a[1];
    auto need = [&](size_t n, const char* form) -> std::optional<Failure> {
        if (a.size() != n) return Failure{std::string("\"") + form + "\"", Join(a)};
        return std::nullopt;
    };
    auto boolOf = [](bool b) { return std::string(b ? "true" : "false"); };

    if (what == "scene") {
        if (auto f = need(3, "expect scene NAME")) return f;
        if (E().SceneName() != a[2]) return Failure{"scene \"" + a[2] + "\"", "\"" + E().SceneName() + "\""};
        return std::nullopt;
    }
    if (what == "flag" || what == "consent") {
        if (auto f = need(4, "expect flag|consent N true|false")) return f;
        auto n = Number(a[2]);
        auto want = Truth(a[3]);
        bool game = what == "flag";
        int count = game ? game::FlagManager::kCount : game::GdManager::kCount;
        if (!n || *n < 0 || *n >= count || *n != std::floor(*n)) return Failure{"a flag number below " + std::to_string(count), a[2]};
        if (!want) return Failure{"true or false", a[3]};
        auto i = static_cast<size_t>(*n);
        std::optional<bool> found;
        if (game) {
            if (auto* m = game::FlagManager::Instance()) found = m->flags[i];
        } else if (auto* m = game::GdManager::Instance()) {
            found = m->flags[i];
        }
        if (!found) return Failure{what + " " + a[2] + " " + a[3], std::string("no ") + (game ? "FlagManager" : "GdManager")};
        if (*found != *want) return Failure{what + " " + a[2] + " " + boolOf(*want), boolOf(*found)};
        return std::nullopt;
    }
    if (what == "stage" || what == "closeup") {
        if (auto f = need(3, "expect stage N | expect closeup K|none")) return f;
        bool stage = what == "stage";
        engine::GameObject* strip = E().FindByName(stage ? "PanelRooms" : "PanelItems");
        if (!strip) return Failure{what + " " + a[2], std::string("no ") + (stage ? "PanelRooms" : "PanelItems")};
        float x = strip->LocalPosition().x;
        std::string found;
        if (stage) {
            found = Format(1 - x / 2500.0);
        } else {
            found = x == -2500.0f ? "none" : Format(x / 2500.0);
        }
        if (found != a[2]) return Failure{what + " " + a[2], found + " (x = " + Format(x) + ")"};
        return std::nullopt;
    }
    if (what == "sounds") {
        std::vector<std::string> want(a.begin() + 2, a.end());
        if (want.size() == 1 && want[0] == "none") want.clear();
        auto found = host_.TakeSounds();
        if (found != want) return Failure{"sounds " + Join(want), Join(found)};
        return std::nullopt;
    }
    if (what == "playing" || what == "silent") {
        if (auto f = need(3, "expect playing|silent CLIP")) return f;
        auto loops = host_.PlayingLoops();
        bool playing = std::find(loops.begin(), loops.end(), a[2]) != loops.end();
        if (playing != (what == "playing")) return Failure{a[2] + (what == "playing" ? " playing" : " silent"), "playing: " + Join(loops)};
        return std::nullopt;
    }
    if (what == "active") {
        if (auto f = need(4, "expect active PATH true|false")) return f;
        auto want = Truth(a[3]);
        if (!want) return Failure{"true or false", a[3]};
        engine::GameObject* o = E().Find(a[2]);
        bool found = o && o->ActiveInHierarchy();
        if (found != *want) return Failure{a[2] + " active " + boolOf(*want), o ? boolOf(found) : "no such object"};
        return std::nullopt;
    }
    if (what == "drawn") {
        // The image's own switch (the blinkers flip it), apart from the object's active flag.
        if (auto f = need(4, "expect drawn PATH true|false")) return f;
        auto want = Truth(a[3]);
        if (!want) return Failure{"true or false", a[3]};
        std::optional<Failure> f;
        engine::GameObject* o = Object(a[2], f);
        if (!o) return f;
        auto* image = o->GetComponent<engine::Image>();
        if (!image) return Failure{"an image on " + a[2], "an object without one"};
        if (image->enabled() != *want) return Failure{a[2] + " drawn " + boolOf(*want), boolOf(image->enabled())};
        return std::nullopt;
    }
    if (what == "position") {
        if (a.size() != 5 && a.size() != 6) return Failure{"\"expect position PATH X Y [Z]\"", Join(a)};
        std::optional<Failure> f;
        engine::GameObject* o = Object(a[2], f);
        if (!o) return f;
        engine::Vec3 p = o->LocalPosition();
        float found[3] = {p.x, p.y, p.z};
        for (size_t i = 3; i < a.size(); ++i) {
            auto v = Number(a[i]);
            if (!v) return Failure{"a number", a[i]};
            if (std::fabs(*v - found[i - 3]) > 0.5) {
                return Failure{"position " + a[3] + " " + a[4] + (a.size() == 6 ? " " + a[5] : ""),
                               Format(p.x) + " " + Format(p.y) + " " + Format(p.z)};
            }
        }
        return std::nullopt;
    }
    if (what == "store") {
        if (auto f = need(4, "expect store KEY VALUE|missing")) return f;
        auto found = host_.Store().Read(a[2]);
        std::string text = found ? std::to_string(*found) : "missing";
        if (text != a[3]) return Failure{a[2] + " = " + a[3], text};
        return std::nullopt;
    }
    if (what == "log") {
        if (auto f = need(3, "expect log \"LINE\"")) return f;
        auto lines = host_.LogLines();
        if (std::find(lines.begin(), lines.end(), a[2]) == lines.end())
            return Failure{"a log line \"" + a[2] + "\"", lines.empty() ? "no log lines" : "last: \"" + lines.back() + "\""};
        return std::nullopt;
    }
    if (what == "opened") {
        if (auto f = need(3, "expect opened URL")) return f;
        auto urls = host_.OpenedUrls();
        if (urls.empty() || urls.back() != a[2]) return Failure{"the browser opened at " + a[2], Join(urls)};
        return std::nullopt;
    }
    if (what == "overlay") {
        // The topmost drawing of the GUI pass: its opacity, or none.
        if (a.size() != 3 && a.size() != 4) return Failure{"\"expect overlay ALPHA|none [TOLERANCE]\"", Join(a)};
        const auto& gui = E().Drawn().gui;
        std::string found = gui.empty() ? "none" : Format(gui.back().tint.a);
        if (a[2] == "none" || gui.empty()) {
            if (found != a[2]) return Failure{"overlay " + a[2], found};
            return std::nullopt;
        }
        auto want = Number(a[2]);
        auto tolerance = a.size() == 4 ? Number(a[3]) : std::optional<double>(1e-6);
        if (!want || !tolerance) return Failure{"numbers", Join(a)};
        if (std::fabs(gui.back().tint.a - *want) > *tolerance) return Failure{"overlay " + a[2], found};
        return std::nullopt;
    }
    if (what == "visible") {
        // A control bound to this handler is on screen (or, with false, is not).
        if (a.size() != 3 && a.size() != 4) return Failure{"\"expect visible [Class.]Handler [false]\"", Join(a)};
        bool want = a.size() == 3 || Truth(a[3]).value_or(true);
        bool found = false;
        for (const auto& vc : E().VisibleControls())
            if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                for (const auto& bind : b->onClick)
                    if (bind.className + "." + bind.handlerName == a[2] || bind.handlerName == a[2]) found = true;
        if (found != want) return Failure{a[2] + (want ? " on screen" : " not on screen"), found ? "on screen" : "not on screen"};
        return std::nullopt;
    }
    if (what == "text") {
        if (auto f = need(4, "expect text PATH \"TEXT\"")) return f;
        std::optional<Failure> f;
        engine::GameObject* o = Object(a[2], f);
        if (!o) return f;
        auto* label = o->GetComponent<engine::Text>();
        if (!label) return Failure{"a text label at " + a[2], "an object without one"};
        // Exact, spaces included: the consent check compares exact strings.
        if (label->GetText() != a[3]) return Failure{"\"" + a[3] + "\"", "\"" + label->GetText() + "\""};
        return std::nullopt;
    }
    if (what == "quit") {
        if (auto f = need(2, "expect quit")) return f;
        if (!host_.QuitRequested()) return Failure{"the game to have quit", "it runs"};
        return std::nullopt;
    }
    if (what == "requests") {
        // Every banner and interstitial request so far: with the "npa" extra, or plain.
        if (auto f = need(3, "expect requests npa|plain")) return f;
        if (a[2] != "npa" && a[2] != "plain") return Failure{"npa or plain", a[2]};
        auto* house = HouseAds();
        if (!house) return Failure{"the house ads", "other ad networks"};
        int count = 0;
        for (const auto& r : house->Records()) {
            if (r.network != "ads") continue;
            ++count;
            bool npa = r.extras.size() == 1 && r.extras.count("npa") && r.extras.at("npa") == "1";
            bool plain = r.extras.empty();
            if ((a[2] == "npa" && !npa) || (a[2] == "plain" && !plain))
                return Failure{"every request " + a[2], "a " + r.call + " request for " + r.unit + " with " +
                                                            std::to_string(r.extras.size()) + " extras"};
        }
        if (count == 0) return Failure{"requests " + a[2], "no banner or interstitial request"};
        return std::nullopt;
    }
    return Failure{"scene, flag, consent, stage, closeup, sounds, playing, silent, active, drawn, position, store, log, "
                   "opened, overlay, visible, text, quit or requests",
                   "\"" + what + "\""};
}

std::optional<Failure> Driver::Dump(const Args& a) {
    std::string what = a.size() > 1 ? a[1] : "";
    if (what == "flags") {
        if (auto* m = game::FlagManager::Instance()) {
            out_ << "flags set:";
            for (size_t i = 0; i < m->flags.size(); ++i)
                if (m->flags[i]) out_ << " " << i;
            out_ << "\n";
        }
    } else if (what == "store") {
        for (const auto& entry : host_.Store().Dump()) out_ << entry.key << " = " << entry.value << "\n";
    } else if (what == "controls") {
        for (const auto& vc : E().VisibleControls()) {
            out_ << vc.control->gameObject().Path();
            if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                for (const auto& bind : b->onClick) out_ << " " << bind.className << "." << bind.handlerName;
            out_ << "\n";
        }
    } else if (what == "ads") {
        if (auto* house = HouseAds()) {
            for (const auto& r : house->Records()) {
                out_ << r.network << " " << r.call << " " << r.unit;
                for (const auto& [k, v] : r.extras) out_ << " " << k << "=" << v;
                out_ << "\n";
            }
        }
    } else if (what == "handlers" && a.size() == 3) {
        const auto* cls = E().Classes().Find(a[2]);
        if (!cls) return Failure{"a class name", a[2]};
        out_ << a[2] << ": " << Join(cls->HandlerNames()) << "\n";
    } else {
        return Failure{"\"dump flags|store|controls|ads|handlers CLASS\"", Join(a)};
    }
    return std::nullopt;
}

// ads fill|video|service on|off, ads delay SECONDS: how the house ads answer from now on.
std::optional<Failure> Driver::Ads(const Args& a) {
    if (a.size() != 3) return Failure{"\"ads fill|video|service on|off\" or \"ads delay SECONDS\"", Join(a)};
    auto* house = HouseAds();
    if (!house) return Failure{"the house ads", "other ad networks"};
    auto& settings = house->Settings();
    if (a[1] == "delay") {
        auto v = Number(a[2]);
        if (!v || *v < 0) return Failure{"a delay in seconds", a[2]};
        settings.loadDelay = static_cast<float>(*v);
        return std::nullopt;
    }
    auto on = Truth(a[2]);
    if (!on) return Failure{"on or off", a[2]};
    if (a[1] == "fill") {
        settings.fill = *on;
    } else if (a[1] == "video") {
        settings.videoFill = *on;
    } else if (a[1] == "service") {
        settings.serviceFill = *on;
    } else {
        return Failure{"fill, video, service or delay", a[1]};
    }
    return std::nullopt;
}

}  // namespace

int RunScriptText(Host& host, const std::string& text, const std::string& label, std::ostream& out) {
    return Driver(host, out).Run(text, label);
}

int RunScript(Host& host, const std::string& path, std::ostream& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out << path << ": cannot read the script\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    return RunScriptText(host, text.str(), path, out);
}

}  // namespace app
