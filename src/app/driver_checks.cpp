// The checks of `expect`: each compares one thing the game shows or keeps with the script's
// words and says what it found when they differ.
#include <algorithm>
#include <cmath>

#include "app/driver_session.h"
#include "engine/ui.h"
#include "game/room/room_facts.h"
#include "game/state/flag_manager.h"

namespace app::driver {

namespace {

std::string BoolText(bool b) { return b ? "true" : "false"; }

// Whether any button among the visible controls is bound to `handler` ("Class.Handler" or
// just "Handler").
bool BoundOnScreen(engine::Engine& e, const std::string& handler) {
    // Controls that are not buttons give a null cast and are skipped. A binding of class Shop and
    // handler OnBuy answers to "Shop.OnBuy" and to "OnBuy", so the short form matches that handler
    // name in whatever class has it.
    for (const auto& vc : e.VisibleControls())
        if (auto* b = dynamic_cast<engine::Button*>(vc.control))
            for (const auto& bind : b->onClick)
                if (bind.className + "." + bind.handlerName == handler || bind.handlerName == handler) return true;
    return false;
}

}  // namespace

// a[1] names the check and its operands start at a[2], read here without a size test, so the
// caller must pass at least three words. As in the other checks, nullopt means the check held; a
// Failure carries what was expected, then what was found.
Result Session::ExpectScene(const Args& a) {
    if (E().SceneName() != a[2]) return Failure{"scene \"" + a[2] + "\"", "\"" + E().SceneName() + "\""};
    return std::nullopt;
}

// expect flag N B, expect consent N B
Result Session::ExpectFlag(const Args& a) {
    const std::string& what = a[1];
    auto n = Number(a[2]);
    auto want = Truth(a[3]);
    bool game = what == "flag";
    int count = game ? game::FlagManager::kCount : game::GdManager::kCount;
    // Must come before the cast to size_t below, which would turn a bad number into a wrong index.
    // With a count of 10, 0 to 9 pass; -1, 10 and 2.5 do not. A NaN is refused too, since it never
    // equals its own floor.
    if (!n || *n < 0 || *n >= count || *n != std::floor(*n)) return Failure{"a flag number below " + std::to_string(count), a[2]};
    if (!want) return Failure{"true or false", a[3]};
    auto i = static_cast<size_t>(*n);
    // Stays empty when the manager has no instance, so that case is reported apart from a flag
    // that is false.
    std::optional<bool> found;
    if (game) {
        if (auto* m = game::FlagManager::Instance()) found = m->flags[i];
    } else if (auto* m = game::GdManager::Instance()) {
        found = m->flags[i];
    }
    if (!found) return Failure{what + " " + a[2] + " " + a[3], std::string("no ") + (game ? "FlagManager" : "GdManager")};
    if (*found != *want) return Failure{what + " " + a[2] + " " + BoolText(*want), BoolText(*found)};
    return std::nullopt;
}

// expect stage N, expect closeup K|none
Result Session::ExpectStrip(const Args& a) {
    const std::string& what = a[1];
    bool stage = what == "stage";
    // No stage or close-up number is asked of the game: both are worked out from where the strip
    // stands along x.
    engine::GameObject* strip = E().FindByName(stage ? "PanelRooms" : "PanelItems");
    if (!strip) return Failure{what + " " + a[2], std::string("no ") + (stage ? "PanelRooms" : "PanelItems")};
    float x = strip->LocalPosition().x;
    std::string found;
    if (stage) {
        found = Format(game::room::StageAt(x));
    } else {
        // The closed position is tested first, by exact equality, so the close-up number is worked
        // out for other positions only.
        found = x == game::room::kClosedX ? "none" : Format(game::room::CloseUpAt(x));
    }
    // Compared as text, so "none" and numbers share one path, and the script must spell a number
    // the way Format does.
    if (found != a[2]) return Failure{what + " " + a[2], found + " (x = " + Format(x) + ")"};
    return std::nullopt;
}

Result Session::ExpectSounds(const Args& a) {
    std::vector<std::string> want(a.begin() + 2, a.end());
    // A lone "none" stands for an empty list; among other words it is taken as a sound's name.
    if (want.size() == 1 && want[0] == "none") want.clear();
    auto found = host_.TakeSounds();
    // Order and repeats count: "a b" does not match "b a", nor "a" match "a a".
    if (found != want) return Failure{"sounds " + Join(want), Join(found)};
    return std::nullopt;
}

// expect playing CLIP, expect silent CLIP
Result Session::ExpectPlaying(const Args& a) {
    const bool wantPlaying = a[1] == "playing";
    auto loops = host_.PlayingLoops();
    bool playing = std::find(loops.begin(), loops.end(), a[2]) != loops.end();
    if (playing != wantPlaying) return Failure{a[2] + (wantPlaying ? " playing" : " silent"), "playing: " + Join(loops)};
    return std::nullopt;
}

Result Session::ExpectActive(const Args& a) {
    auto want = Truth(a[3]);
    if (!want) return Failure{"true or false", a[3]};
    // A missing object counts as not active, so "false" holds for it. The checks that go through
    // Object fail instead.
    engine::GameObject* o = E().Find(a[2]);
    bool found = o && o->ActiveInHierarchy();
    if (found != *want) return Failure{a[2] + " active " + BoolText(*want), o ? BoolText(found) : "no such object"};
    return std::nullopt;
}

// The image's own switch (the blinkers flip it), apart from the object's active flag.
Result Session::ExpectDrawn(const Args& a) {
    auto want = Truth(a[3]);
    if (!want) return Failure{"true or false", a[3]};
    Result f;
    engine::GameObject* o = Object(a[2], f);
    if (!o) return f;
    auto* image = o->GetComponent<engine::Image>();
    if (!image) return Failure{"an image on " + a[2], "an object without one"};
    if (image->enabled() != *want) return Failure{a[2] + " drawn " + BoolText(*want), BoolText(image->enabled())};
    return std::nullopt;
}

Result Session::ExpectPosition(const Args& a) {
    Result f;
    engine::GameObject* o = Object(a[2], f);
    if (!o) return f;
    engine::Vec3 p = o->LocalPosition();
    float found[3] = {p.x, p.y, p.z};
    // Words 3, 4 and an optional 5 are compared with x, y and z; when z is left out it is not
    // checked. More than six words would run past the end of found.
    for (size_t i = 3; i < a.size(); ++i) {
        auto v = Number(a[i]);
        if (!v) return Failure{"a number", a[i]};
        // Half a unit either way is accepted: for 100, a found 100.5 passes and 100.75 fails.
        if (std::fabs(*v - found[i - 3]) > 0.5) {
            return Failure{"position " + a[3] + " " + a[4] + (a.size() == 6 ? " " + a[5] : ""),
                           Format(p.x) + " " + Format(p.y) + " " + Format(p.z)};
        }
    }
    return std::nullopt;
}

Result Session::ExpectStore(const Args& a) {
    auto found = host_.Store().Read(a[2]);
    // An absent key reads as "missing", so a script can check for absence by writing that word as
    // the value.
    std::string text = found ? std::to_string(*found) : "missing";
    if (text != a[3]) return Failure{a[2] + " = " + a[3], text};
    return std::nullopt;
}

Result Session::ExpectLog(const Args& a) {
    auto lines = host_.LogLines();
    // The whole line must match, but it may stand anywhere in the log; the last line is quoted
    // just as a hint.
    if (std::find(lines.begin(), lines.end(), a[2]) == lines.end())
        return Failure{"a log line \"" + a[2] + "\"", lines.empty() ? "no log lines" : "last: \"" + lines.back() + "\""};
    return std::nullopt;
}

Result Session::ExpectOpened(const Args& a) {
    auto urls = host_.OpenedUrls();
    // Only the latest address counts. The empty test comes first because back() needs an element.
    if (urls.empty() || urls.back() != a[2]) return Failure{"the browser opened at " + a[2], Join(urls)};
    return std::nullopt;
}

// The topmost drawing of the GUI pass: its opacity, or none.
Result Session::ExpectOverlay(const Args& a) {
    const auto& gui = E().Drawn().gui;
    std::string found = gui.empty() ? "none" : Format(gui.back().tint.a);
    // Settles each case where one side is "none", by text, so gui.back() below always has an
    // element. A fully transparent drawing still counts as a drawing, not as "none".
    if (a[2] == "none" || gui.empty()) {
        if (found != a[2]) return Failure{"overlay " + a[2], found};
        return std::nullopt;
    }
    auto want = Number(a[2]);
    // A fourth word widens the margin: "0.5 0.1" accepts 0.55. The default is tiny but not zero,
    // as decimal fractions are rarely exact in binary.
    auto tolerance = a.size() == 4 ? Number(a[3]) : std::optional<double>(1e-6);
    if (!want || !tolerance) return Failure{"numbers", Join(a)};
    if (std::fabs(gui.back().tint.a - *want) > *tolerance) return Failure{"overlay " + a[2], found};
    return std::nullopt;
}

// A control bound to this handler is on screen (or, with false, is not).
Result Session::ExpectVisible(const Args& a) {
    bool want = a.size() == 3 || Truth(a[3]).value_or(true);
    bool found = BoundOnScreen(E(), a[2]);
    if (found != want) return Failure{a[2] + (want ? " on screen" : " not on screen"), found ? "on screen" : "not on screen"};
    return std::nullopt;
}

Result Session::ExpectText(const Args& a) {
    Result f;
    engine::GameObject* o = Object(a[2], f);
    if (!o) return f;
    auto* label = o->GetComponent<engine::Text>();
    if (!label) return Failure{"a text label at " + a[2], "an object without one"};
    // Exact, spaces included: the consent check compares exact strings.
    if (label->GetText() != a[3]) return Failure{"\"" + a[3] + "\"", "\"" + label->GetText() + "\""};
    return std::nullopt;
}

Result Session::ExpectQuit(const Args&) {
    if (!host_.QuitRequested()) return Failure{"the game to have quit", "it runs"};
    return std::nullopt;
}

// Every banner and interstitial request so far: with the "npa" extra, or plain.
Result Session::ExpectRequests(const Args& a) {
    // An unknown word has to be refused here: the loop below would find no fault with it and the
    // check would pass.
    if (a[2] != "npa" && a[2] != "plain") return Failure{"npa or plain", a[2]};
    auto* house = HouseAds();
    if (!house) return Failure{"the house ads", "other ad networks"};
    int count = 0;
    for (const auto& r : house->Records()) {
        if (r.network != "ads") continue;
        ++count;
        // "npa" must be the sole extra, with the value "1"; a request with a second extra is
        // neither npa nor plain and fails both forms. count() guards at(), which throws on a
        // missing key.
        bool npa = r.extras.size() == 1 && r.extras.count("npa") && r.extras.at("npa") == "1";
        bool plain = r.extras.empty();
        if ((a[2] == "npa" && !npa) || (a[2] == "plain" && !plain))
            return Failure{"every request " + a[2],
                           "a " + r.call + " request for " + r.unit + " with " + std::to_string(r.extras.size()) + " extras"};
    }
    // With nothing recorded the loop proves nothing, so this is a failure, not a pass.
    if (count == 0) return Failure{"requests " + a[2], "no banner or interstitial request"};
    return std::nullopt;
}

Result Session::ExpectList(const Args& a) {
    Result f;
    engine::GameObject* o = Object(a[2], f);
    if (!o) return f;
    auto* dropdown = o->GetComponent<engine::Dropdown>();
    if (!dropdown) return Failure{"a drop-down at " + a[2], "an object without one"};
    const std::string found = dropdown->IsOpen() ? "open " + std::to_string(dropdown->FirstVisible()) : "closed";
    const std::string wanted = a[3] + (a.size() > 4 ? " " + a[4] : "");
    // Refuses words such as "closed 2" or "shut". A bare "open" gets past here but fails the next
    // test, because an open list always reads with its first row, as in "open 0".
    if (wanted != "closed" && a[3] != "open") return Failure{"closed or open FIRST", wanted};
    if (found != wanted) return Failure{"list " + wanted, found};
    return std::nullopt;
}

}  // namespace app::driver
