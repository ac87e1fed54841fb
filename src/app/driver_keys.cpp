// The driver's keys: one key press per frame, as a player's keyboard (or gamepad, or switch)
// gives them, and the focus ring they move.
#include <algorithm>

#include "app/driver_session.h"
#include "engine/access_tree.h"
#include "engine/ui.h"

namespace app::driver {

namespace {

std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A scan step lasts at most this long; a whole round of the controls on screen, at most this
// many steps.
constexpr double kLongestScanStep = 10;
constexpr long kMostTargets = 400;

}  // namespace

std::string Session::FocusName() {
    const engine::Focus::Target* t = E().GetFocus().Current();
    if (!t) return "none";
    if (t->option >= 0) {
        const auto& options = static_cast<engine::Dropdown*>(t->control)->Options();
        return "option \"" + Trim(options[static_cast<size_t>(t->option)].text) + "\"";
    }
    std::string name = t->control->gameObject().Path();
    if (auto* button = dynamic_cast<engine::Button*>(t->control))
        for (const auto& b : button->onClick) name += " " + b.className + "." + b.handlerName;
    return name;
}

bool Session::FocusIsOn(const std::string& target) {
    const engine::Focus::Target* t = E().GetFocus().Current();
    if (!t) return target == "none";
    if (t->option >= 0) {
        const auto& options = static_cast<engine::Dropdown*>(t->control)->Options();
        return Trim(options[static_cast<size_t>(t->option)].text) == Trim(target);
    }
    if (t->control->gameObject().Path() == target) return true;
    auto* button = dynamic_cast<engine::Button*>(t->control);
    if (!button) return false;
    std::string cls, handler = target;
    if (auto dot = target.find('.'); dot != std::string::npos) {
        cls = target.substr(0, dot);
        handler = target.substr(dot + 1);
    }
    return std::any_of(button->onClick.begin(), button->onClick.end(), [&](const engine::Binding& b) {
        return b.handlerName == handler && (cls.empty() || b.className == cls);
    });
}

// key NAME | key tab to TARGET | key space when TARGET
Result Session::Key(const Args& a) {
    const auto named = engine::KeyNamed(a[1]);
    if (!named) return Failure{"a key (" + engine::KeyNames() + ")", a[1]};
    const engine::Key key = *named;
    auto press = [&] {
        E().QueueKey(key);
        host_.Frame();
    };
    if (a.size() == 2) {
        press();
        return std::nullopt;
    }
    if (a.size() != 4 || !((a[2] == "to" && (key == engine::Key::Tab || key == engine::Key::BackTab)) ||
                           (a[2] == "when" && (key == engine::Key::Space || key == engine::Key::Enter))))
        return Failure{"\"key NAME\", \"key tab|shift-tab to TARGET\" or \"key space|enter when TARGET\"", Join(a)};
    const std::string& target = a[3];
    if (a[2] == "to") {
        // Round the controls once at most: a target the ring passes by is not on screen.
        for (long i = 0; i < kMostTargets; ++i) {
            press();
            if (FocusIsOn(target)) return std::nullopt;
        }
        return Failure{"the ring on " + target + " within one round of Tab", "it last on " + FocusName()};
    }
    // The switch: wait for the scanning ring to come to the target, then press.
    const double step = E().GetFocus().ScanSeconds();
    if (step <= 0) return Failure{"scanning on (the one-switch option)", "scanning off"};
    if (!FramesUntil([&] { return FocusIsOn(target); }, std::min(step, kLongestScanStep) * kMostTargets))
        return Failure{"the scanning ring on " + target, "it last on " + FocusName()};
    press();
    return std::nullopt;
}

Result Session::ExpectFocus(const Args& a) {
    if (FocusIsOn(a[2])) return std::nullopt;
    return Failure{"the ring on " + a[2], FocusName()};
}

Result Session::ExpectNamed(const Args& a) {
    const bool wanted = a.size() < 4 || a[3] != "false";
    std::string names;
    bool found = false;
    for (const auto& n : engine::BuildAccessTree(E()).nodes) {
        found = found || n.name == a[2];
        names += (names.empty() ? "\"" : ", \"") + n.name + "\"";
    }
    if (found == wanted) return std::nullopt;
    return Failure{std::string(wanted ? "a control named" : "no control named") + " \"" + a[2] + "\"", names.empty() ? "none" : names};
}

}  // namespace app::driver
