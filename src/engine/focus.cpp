#include "engine/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/ui.h"

namespace engine {

namespace {

Vec2 Middle(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Rows first: a target joins the row of the one before it when their middles lie within half
// the smaller height of each other; within a row, left to right.
void SortReadingOrder(std::vector<Focus::Target>& targets) {
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Focus::Target& a, const Focus::Target& b) { return Middle(a.rect).y < Middle(b.rect).y; });
    size_t rowStart = 0;
    for (size_t i = 1; i <= targets.size(); ++i) {
        bool sameRow = false;
        if (i < targets.size()) {
            const Rect& first = targets[rowStart].rect;
            const Rect& next = targets[i].rect;
            sameRow = Middle(next).y - Middle(first).y < std::min(first.h, next.h) / 2;
        }
        if (sameRow) continue;
        std::stable_sort(targets.begin() + static_cast<long>(rowStart), targets.begin() + static_cast<long>(i),
                         [](const Focus::Target& a, const Focus::Target& b) { return Middle(a.rect).x < Middle(b.rect).x; });
        rowStart = i;
    }
}

bool Same(const Focus::Target& a, const Focus::Target& b) { return a.control == b.control && a.option == b.option; }

// A ring of four bars around `r`, `width` thick, outside it by `gap`.
void Ring(std::vector<DrawCommand>& out, Rect r, float gap, float width, Color color) {
    const Rect o{r.x - gap - width, r.y - gap - width, r.w + 2 * (gap + width), r.h + 2 * (gap + width)};
    const Rect bars[] = {{o.x, o.y, o.w, width},
                         {o.x, o.y + o.h - width, o.w, width},
                         {o.x, o.y + width, width, o.h - 2 * width},
                         {o.x + o.w - width, o.y + width, width, o.h - 2 * width}};
    for (const Rect& bar : bars) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Solid;
        cmd.dst = bar;
        cmd.tint = color;
        out.push_back(cmd);
    }
}

// Where a ring may lie: a control at the canvas's edge keeps its ring on the canvas.
Rect KeepInside(Rect r, float margin) {
    const float x0 = std::max(r.x, margin), y0 = std::max(r.y, margin);
    const float x1 = std::min(r.x + r.w, kCanvasWidth - margin), y1 = std::min(r.y + r.h, kCanvasHeight - margin);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

constexpr Color kRingLight{1.0f, 0.84f, 0.10f, 1};
constexpr Color kRingDark{0.05f, 0.05f, 0.08f, 1};
constexpr Color kOutline{0.20f, 0.95f, 1.0f, 1};

struct NamedKey {
    const char* name;
    Key key;
};
constexpr NamedKey kKeyNames[] = {
    {"escape", Key::Escape}, {"back", Key::Escape}, {"tab", Key::Tab},       {"shift-tab", Key::BackTab},
    {"up", Key::Up},         {"down", Key::Down},   {"left", Key::Left},     {"right", Key::Right},
    {"enter", Key::Enter},   {"space", Key::Space}, {"h", Key::ShowControls}, {"0", Key::Digit0},
    {"1", Key::Digit1},      {"2", Key::Digit2},    {"3", Key::Digit3},      {"4", Key::Digit4},
    {"5", Key::Digit5},      {"6", Key::Digit6},    {"7", Key::Digit7},      {"8", Key::Digit8},
    {"9", Key::Digit9},
};

}  // namespace

std::optional<Key> KeyNamed(std::string_view name) {
    for (const auto& k : kKeyNames)
        if (name == k.name) return k.key;
    return std::nullopt;
}

std::string KeyNames() {
    std::string all;
    for (const auto& k : kKeyNames) all += (all.empty() ? "" : ", ") + std::string(k.name);
    return all;
}

std::vector<Focus::Target> Focus::Targets() {
    std::vector<Target> targets;
    if (Dropdown* open = engine_.OpenDropdown()) {
        // The list's options, all of them: the list scrolls to the one that gets the focus.
        const int count = static_cast<int>(open->Options().size());
        for (int i = 0; i < count; ++i) {
            const int row = i - open->FirstVisible();
            Rect r = row >= 0 && row < open->visibleItems ? open->ItemRect(row) : Rect{};
            targets.push_back({open, r, i});
        }
        return targets;
    }
    for (const auto& vc : engine_.VisibleControls()) targets.push_back({vc.control, vc.rect, -1});
    SortReadingOrder(targets);
    return targets;
}

bool Focus::Resolve(const std::vector<Target>& targets) {
    if (!watched_.Get()) current_.control = nullptr;
    for (const auto& t : targets)
        if (Same(t, current_)) {
            current_.rect = t.rect;
            return true;
        }
    if (targets.empty()) return false;
    if (current_.option >= 0)
        for (const auto& t : targets)
            if (t.control == current_.control && t.option < 0) {
                // The list closed: back to its caption.
                FocusOn(t);
                return true;
            }
    // Gone (a view changed under it, a window closed): the nearest control takes the focus,
    // so a repeated key goes on from where the player was.
    const Vec2 was = Middle(current_.rect);
    const Target* best = &targets.front();
    if (current_.control || current_.rect.w > 0)
        for (const auto& t : targets)
            if (Distance(Middle(t.rect), was) < Distance(Middle(best->rect), was)) best = &t;
    if (engine_.OpenDropdown()) {
        // A list just opened: its chosen option.
        const int value = engine_.OpenDropdown()->Value();
        if (value >= 0 && value < static_cast<int>(targets.size())) best = &targets[static_cast<size_t>(value)];
    }
    FocusOn(*best);
    return true;
}

void Focus::FocusOn(const Target& t) {
    current_ = t;
    watched_ = Ref<Control>(t.control);
    if (t.option >= 0) {
        // Keep the option in the list's window.
        auto* d = static_cast<Dropdown*>(t.control);
        if (t.option < d->FirstVisible()) d->Scroll(t.option - d->FirstVisible());
        if (t.option >= d->FirstVisible() + d->visibleItems) d->Scroll(t.option - d->FirstVisible() - d->visibleItems + 1);
        current_.rect = d->ItemRect(t.option - d->FirstVisible());
    }
}

void Focus::Move(int step) {
    auto targets = Targets();
    if (targets.empty()) return;
    if (!shown_ || !Resolve(targets)) {
        // The first key shows the ring where the focus is; it moves with the next.
        shown_ = true;
        Resolve(targets);
        return;
    }
    size_t at = 0;
    for (size_t i = 0; i < targets.size(); ++i)
        if (Same(targets[i], current_)) at = i;
    const long n = static_cast<long>(targets.size());
    FocusOn(targets[static_cast<size_t>(((static_cast<long>(at) + step) % n + n) % n)]);
}

void Focus::MoveBy(Vec2 d) {
    auto targets = Targets();
    if (targets.empty()) return;
    if (!shown_) {
        shown_ = true;
        Resolve(targets);
        return;
    }
    Resolve(targets);
    if (current_.option >= 0) {
        // A list moves up and down only.
        if (d.y != 0) Move(d.y > 0 ? 1 : -1);
        return;
    }
    const Vec2 from = Middle(current_.rect);
    const Target* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const auto& t : targets) {
        if (Same(t, current_)) continue;
        const Vec2 to = Middle(t.rect);
        const float along = (to.x - from.x) * d.x + (to.y - from.y) * d.y;
        const float across = std::fabs((to.x - from.x) * d.y - (to.y - from.y) * d.x);
        if (along <= 1) continue;  // not that way
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = &t;
        }
    }
    if (best) FocusOn(*best);
}

void Focus::Activate() {
    auto targets = Targets();
    if (!shown_ || !Resolve(targets)) {
        shown_ = !targets.empty();
        Resolve(targets);
        return;
    }
    if (current_.option >= 0) FocusOn(current_);  // scrolled into the list's window first
    Control* c = current_.control;
    const Vec2 at = Middle(current_.rect);
    if (dynamic_cast<Slider*>(c)) return;  // a slider moves with the arrows
    if (current_.option < 0 && engine_.ControlAt(at) != c) return;
    c->OnPress(at);
    c->OnTap(at);
    if (scanSeconds_ > 0) scanNext_ = now_ + scanSeconds_;
}

bool Focus::OnKey(Key key) {
    // One switch: whatever key the switch sends taps the ring's control (the back key stays).
    if (scanSeconds_ > 0 && key != Key::Escape && key != Key::F11 && key != Key::Other) {
        Activate();
        return true;
    }
    switch (key) {
        case Key::Tab: Move(1); return true;
        case Key::BackTab: Move(-1); return true;
        case Key::Up: MoveBy({0, -1}); return true;
        case Key::Down: MoveBy({0, 1}); return true;
        case Key::Left:
        case Key::Right: {
            const float sign = key == Key::Left ? -1.0f : 1.0f;
            if (auto* slider = shown_ ? dynamic_cast<Slider*>(watched_.Get()) : nullptr) {
                slider->SetValue(slider->Value() + sign * (slider->maxValue - slider->minValue) / 10);
                return true;
            }
            MoveBy({sign, 0});
            return true;
        }
        case Key::Enter:
        case Key::Space: Activate(); return true;
        case Key::ShowControls: ShowControls(); return true;
        case Key::Escape:
            // Escape closes an open list, as a tap beside it does; otherwise it is the game's.
            if (Dropdown* open = engine_.OpenDropdown()) {
                open->Close();
                return true;
            }
            return false;
        default: break;
    }
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        // 1 to 9 and 0: the controls that carry those keys (the bar's slots 1 to 10).
        const int shortcut = key == Key::Digit0 ? 10 : static_cast<int>(key) - static_cast<int>(Key::Digit0);
        for (const auto& t : Targets()) {
            if (t.option >= 0 || t.control->shortcut != shortcut) continue;
            shown_ = true;
            FocusOn(t);
            Activate();
            return true;
        }
        return true;
    }
    return false;
}

bool Focus::OnPointer(bool down, bool up, Vec2 point, bool onControl) {
    if (scanSeconds_ > 0) {
        // One switch: a tap anywhere taps the control the ring is on.
        if (up) Activate();
        return true;
    }
    if (down) {
        shown_ = false;
        holding_ = !onControl;
        holdSince_ = now_;
        holdAt_ = point;
    } else if (up) {
        holding_ = false;
    } else if (holding_ && Distance(point, holdAt_) > 40) {
        holding_ = false;  // a drag, not a press held still
    }
    return false;
}

void Focus::Update(double now) {
    now_ = now;
    if (holding_ && now - holdSince_ + 1e-6 >= kLongPressSeconds) {
        holding_ = false;
        ShowControls();
    }
    if (scanSeconds_ > 0 && now + 1e-6 >= scanNext_) {
        scanNext_ = now + scanSeconds_;
        if (!shown_) {
            shown_ = true;
            auto targets = Targets();
            Resolve(targets);
        } else {
            Move(1);
        }
    }
}

double Focus::NextChange() const {
    double next = std::numeric_limits<double>::infinity();
    if (holding_) next = std::min(next, holdSince_ + kLongPressSeconds);
    if (outlineUntil_ > now_) next = std::min(next, outlineUntil_);
    if (scanSeconds_ > 0) next = std::min(next, scanNext_);
    return next;
}

void Focus::ShowControls() { outlineUntil_ = now_ + kOutlineSeconds; }

void Focus::SetScan(float seconds) {
    scanSeconds_ = seconds > 0 ? seconds : 0;
    scanNext_ = now_ + scanSeconds_;
}

void Focus::Draw(std::vector<DrawCommand>& scene) {
    const bool outlines = outlineUntil_ > now_;
    if (!shown_ && !outlines) return;
    auto targets = Targets();
    if (outlines)
        for (const auto& t : targets)
            if (t.rect.w > 0) Ring(scene, KeepInside(t.rect, 6), -6, 6, kOutline);
    if (shown_ && Resolve(targets) && current_.rect.w > 0) {
        // Dark inside light: the ring shows on pale walls and on dark ones.
        const Rect r = KeepInside(current_.rect, 16);
        Ring(scene, r, 0, 6, kRingDark);
        Ring(scene, r, 6, 10, kRingLight);
    }
}

}  // namespace engine
