/*
 * Turns scene fields and canvas input into the state of the built-in controls, and that state into
 * draw commands and audio calls. The Describe functions bind scene keys to plain fields, or to
 * setters where a value must be clamped or a label marked dirty. A slider follows the finger at
 * once. A drop-down waits to learn what a press becomes: OnPress records where it began, OnDrag
 * scrolls and measures speed, and OnTap then picks, pages, closes or leaves the rest to Glide.
 * Values are stored before any handler is called, and handlers run from copied lists.
 */
#include "engine/ui.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

void RegisterBuiltins(ClassRegistry& r) {
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
    r.Register<Dropdown>("Dropdown");
    r.Register<AudioSource>("AudioSource");
}

// Fields are applied in the order they are described: where one depends on another (a
// slider's value on its range, a drop-down's value on its options and caption), it comes later;
// the bindings come last, so that the authored values call no handler.

void Image::Describe(ClassInfo<Image>& c) {
    c.field("picture", &Image::picture);
    c.field("color", &Image::color);
    c.setter("fill", FieldKind::Float, [](Image& i, const FieldValue& v) { i.SetFillAmount(static_cast<float>(v.f)); });
    c.field("raycast", &Image::raycastTarget);
    c.setter("drawn", FieldKind::Bool, [](Image& i, const FieldValue& v) { i.SetEnabled(v.b); });
}

// The setters mark the label dirty, so authored values reach the geometry at the next draw.
void Text::Describe(ClassInfo<Text>& c) {
    c.setter("text", FieldKind::String, [](Text& t, const FieldValue& v) { t.SetText(v.s); });
    c.setter("font", FieldKind::Font, [](Text& t, const FieldValue& v) { t.SetFont(v.s); });
    c.setter("size", FieldKind::Float, [](Text& t, const FieldValue& v) { t.SetFontSize(static_cast<float>(v.f)); });
    c.setter("color", FieldKind::Color, [](Text& t, const FieldValue& v) { t.SetColor(v.color); });
    // The index is cast straight to the enum, so the names must stay in the order of HAlign.
    // SetAlignment takes both directions, hence the current vertical one is passed back in;
    // "valign" mirrors this.
    c.choice("align", {"left", "center", "right"},
             [](Text& t, int i) { t.SetAlignment(static_cast<HAlign>(i), t.VerticalAlignment()); });
    c.choice("valign", {"top", "middle", "bottom"},
             [](Text& t, int i) { t.SetAlignment(t.HorizontalAlignment(), static_cast<VAlign>(i)); });
    c.setter("wrap", FieldKind::Bool, [](Text& t, const FieldValue& v) { t.SetWrap(v.b); });
    c.setter("shrink", FieldKind::Bool, [](Text& t, const FieldValue& v) { t.SetShrinkToFit(v.b); });
}

void Button::Describe(ClassInfo<Button>& c) {
    c.field<bool>("interactable", &Button::interactable);
    // The choice index counts from 0 and the shortcut from 1, so "1" (index 0) gives 1 and "0"
    // (index 9) gives 10, leaving 0 to mean no key.
    c.choice("key", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}, [](Button& b, int i) { b.shortcut = i + 1; });
    c.field<std::vector<std::string>>("label", &Button::label);
    c.field("onClick", &Button::onClick);
}

void Slider::Describe(ClassInfo<Slider>& c) {
    // A range keeps the value inside it, as the authored default 0 may lie outside.
    c.setter("min", FieldKind::Float, [](Slider& s, const FieldValue& v) {
        s.minValue = static_cast<float>(v.f);
        // std::clamp needs its low end no higher than its high end. With min 5 and the default max
        // 1 the clamp is skipped here; once max becomes 10, its setter lifts the value from 0 to
        // 5.
        if (s.minValue <= s.maxValue) s.SetValue(s.Value());
    });
    c.setter("max", FieldKind::Float, [](Slider& s, const FieldValue& v) {
        s.maxValue = static_cast<float>(v.f);
        if (s.minValue <= s.maxValue) s.SetValue(s.Value());
    });
    c.setter("value", FieldKind::Float, [](Slider& s, const FieldValue& v) { s.SetValue(static_cast<float>(v.f)); });
    c.field<bool>("interactable", &Slider::interactable);
    c.field<std::vector<std::string>>("label", &Slider::label);
    c.field("onValueChanged", &Slider::onValueChanged);
    // Equal ends are reported too: such a slider would give one value wherever it is pressed.
    c.rule([](const Slider& s) -> std::optional<Expectation> {
        if (s.maxValue > s.minValue) return std::nullopt;
        return Expectation{"min below max", std::to_string(s.minValue) + " and " + std::to_string(s.maxValue)};
    });
}

void Dropdown::Describe(ClassInfo<Dropdown>& c) {
    c.field("caption", &Dropdown::captionText);
    c.field("captionImage", &Dropdown::captionImage);
    c.field("itemHeight", &Dropdown::itemHeight);
    c.field("visibleItems", &Dropdown::visibleItems);
    c.atLeast(1);
    c.setter("options", FieldKind::Options, [](Dropdown& d, const FieldValue& v) {
        d.ClearOptions();
        for (const auto& o : v.options) d.AddOption(o);
        d.RefreshCaption();  // the caption comes first, so it shows the first option at once
    });
    c.setter("value", FieldKind::Int, [](Dropdown& d, const FieldValue& v) { d.SetValue(static_cast<int>(v.i)); });
    c.field<bool>("interactable", &Dropdown::interactable);
    c.field<std::vector<std::string>>("label", &Dropdown::label);
    c.field("onValueChanged", &Dropdown::onValueChanged);
}

void AudioSource::Describe(ClassInfo<AudioSource>& c) {
    c.field("clip", &AudioSource::clip);
    c.setter("volume", FieldKind::Float, [](AudioSource& a, const FieldValue& v) { a.SetAuthoredVolume(static_cast<float>(v.f)); });
    c.field("loop", &AudioSource::loop);
    c.field("playOnAwake", &AudioSource::playOnAwake);
}

// ------------------------------------------------------------------------------- Button

void Button::Click() const {
    // A handler may change this very list (a scene load, a destroy): call a copy.
    auto calls = onClick;
    for (const auto& b : calls) b.Call();
}

// ------------------------------------------------------------------------------- Slider

void Slider::SetValue(float v) {
    // Clamping comes before the comparison, so pushing past an end already reached calls no
    // handler: at 1 in a range of 0 to 1, setting 2 changes nothing.
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    // Stored before the calls, so a handler reads the new value, and one that sets the same value
    // again returns above instead of recursing.
    value_ = v;
    auto calls = onValueChanged;
    for (const auto& b : calls) b.Call();
}

// Maps the rectangle's width linearly onto the range: at x 300, a slider starting at 200 and 400
// wide gives t = 0.25, which is 2.5 in a range of 0 to 10. Points beyond either side give the end
// values, and a rectangle without width is left out because it would divide by zero.
void Slider::SetFromCanvasX(float x) {
    Rect r = gameObject().WorldRect();
    if (r.w <= 0) return;
    float t = std::clamp((x - r.x) / r.w, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

// ----------------------------------------------------------------------------- Dropdown

Dropdown::Dropdown() = default;
// Deleting rows_ needs the complete GameObject type, which is included here.
Dropdown::~Dropdown() = default;

void Dropdown::OnPress(Vec2 p) {
    if (!open_) return;
    held_ = true;
    dragging_ = false;
    velocity_ = 0;  // a finger on a gliding list stops it
    pressAt_ = p;
    // OnDrag works from this starting scroll and point rather than adding up single moves, so the
    // list stays under the finger.
    pressScroll_ = lastDragScroll_ = scroll_;
    lastDragTime_ = engine().Time().time;
}

void Dropdown::OnDrag(Vec2 p) {
    if (!open_ || !held_) return;
    // Moving 24 units along either axis makes it a drag, and it stays one even if the finger
    // returns, so letting go then picks nothing.
    if (!dragging_ && std::abs(p.y - pressAt_.y) < kDragSlop && std::abs(p.x - pressAt_.x) < kDragSlop) return;
    dragging_ = true;
    // Canvas y grows downward, so moving the finger up scrolls on: from scroll 200, a move from y
    // 500 to 470 gives 230.
    ScrollTo(pressScroll_ - (p.y - pressAt_.y));
    // The speed of the last moves, for the glide when the finger lifts.
    const double now = engine().Time().time;
    // Moves at the same clock time would divide by zero. They are skipped without updating the
    // last scroll, so their distance counts in the next measurement.
    if (now > lastDragTime_) {
        velocity_ = static_cast<float>((scroll_ - lastDragScroll_) / (now - lastDragTime_));
        lastDragTime_ = now;
        lastDragScroll_ = scroll_;
    }
}

void Dropdown::OnTap(Vec2 p) {
    if (!open_) {
        Open();
        return;
    }
    const bool dragged = dragging_;
    // held_ must be cleared for Glide to move the list, so the drag flag is copied first.
    held_ = dragging_ = false;
    if (dragged) {
        // It glides on at the speed of the drag, unless the finger rested before it lifted.
        if (engine().Time().time - lastDragTime_ > 0.1) velocity_ = 0;
        return;
    }
    velocity_ = 0;
    TapList(p);
}

// The index and scroll belong to the old options, so both return to the start. The caption keeps
// its old text until RefreshCaption runs with options present.
void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    scroll_ = 0;
}

// Unlike the slider, picking the current option again still calls the listeners and bindings. They
// see the clamped index: 12 among 5 options becomes 4. An empty list returns early, as the clamp
// would have an upper end of -1.
void Dropdown::SetValue(int index) {
    if (options_.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
    value_ = index;
    RefreshCaption();
    auto listeners = listeners_;
    for (auto& l : listeners) l(index);
    auto calls = onValueChanged;
    for (const auto& b : calls) b.Call();
}

// Relies on value_ being a valid index, which ClearOptions and SetValue maintain. Either caption
// part may be absent.
void Dropdown::RefreshCaption() {
    if (options_.empty()) return;
    const auto& o = options_[static_cast<size_t>(value_)];
    if (captionText) captionText->SetText(o.text);
    if (captionImage) captionImage->picture = o.picture;
}

void Dropdown::Open() {
    open_ = true;
    held_ = dragging_ = false;
    velocity_ = 0;
    engine().SetOpenDropdown(this);
    // Show the chosen option in the list, as near the top as the list allows.
    ScrollTo(itemHeight * static_cast<float>(value_));
}

// The scroll and the row objects are kept: Open places the list anew, and the next draw reuses the
// rows.
void Dropdown::Close() {
    open_ = false;
    held_ = dragging_ = false;
    velocity_ = 0;
}

float Dropdown::MaxScroll() const {
    // 20 options with 9 visible at 110 units give 11 * 110 = 1210. The size becomes an int first,
    // because 3 - 9 in unsigned arithmetic would wrap to a huge number instead of going negative
    // and ending as 0.
    return std::max(0.0f, itemHeight * static_cast<float>(static_cast<int>(options_.size()) - visibleItems));
}

void Dropdown::ScrollTo(float offset) { scroll_ = std::clamp(offset, 0.0f, MaxScroll()); }

int Dropdown::FirstVisible() const {
    if (itemHeight <= 0) return 0;
    // A row scrolled past by less than a hair still counts as whole.
    return static_cast<int>(std::ceil(scroll_ / itemHeight - 1e-3f));
}

// Whole items from wherever the list stands, so the rows line up with the list again.
void Dropdown::Scroll(int items) {
    velocity_ = 0;
    // From scroll 130 the first whole row is 2, so one item forward lands on 330 and one back on
    // 110.
    ScrollTo(itemHeight * static_cast<float>(FirstVisible() + items));
}

// Moves at the current speed, then slows it by an exponential of the elapsed time, so the slowing
// does not depend on the frame rate: 1000 units per second over 0.1 s moves 100 and leaves about
// 670. The glide ends below kGlideStop, or when the clamp at an end lets the list move no further.
void Dropdown::Glide(float deltaTime) {
    if (velocity_ == 0 || held_) return;
    const float before = scroll_;
    ScrollTo(scroll_ + velocity_ * deltaTime);
    velocity_ *= std::exp(-kGlideDecay * deltaTime);
    if (std::abs(velocity_) < kGlideStop || scroll_ == before) velocity_ = 0;
}

// The open list: a panel in the middle of the canvas, a scroll row above and below the items.
Rect Dropdown::ListRect() const {
    float h = itemHeight * static_cast<float>(visibleItems + 2);
    return {90, (kCanvasHeight - h) / 2, kCanvasWidth - 180, h};
}

Rect Dropdown::ItemsRect() const {
    Rect list = ListRect();
    return {list.x, list.y + itemHeight, list.w, itemHeight * static_cast<float>(visibleItems)};
}

Rect Dropdown::OptionRect(int index) const {
    Rect items = ItemsRect();
    return {items.x, items.y + itemHeight * static_cast<float>(index) - scroll_, items.w, itemHeight};
}

Rect Dropdown::OptionLabelRect(Rect row) const {
    // Must match the flag drawn in DrawOpenList: 0.7 of the row high, 4:3, and 24 in from the
    // left. The 48 is that margin plus a gap of 24 after the flag, and the 72 adds 24 at the
    // right. An option without a picture keeps the space.
    const float flagW = itemHeight * 0.7f * 4 / 3;
    return {row.x + flagW + 48, row.y, row.w - flagW - 72, row.h};
}

void Dropdown::TapList(Vec2 p) {
    Rect list = ListRect();
    if (!list.Contains(p)) {
        Close();
        return;
    }
    const Rect items = ItemsRect();
    if (p.y < items.y) {
        // A page is one item short of the view, so with 9 visible it moves 8 and one option stays
        // in sight.
        Scroll(-(visibleItems - 1));
    } else if (p.y >= items.y + items.h) {
        Scroll(visibleItems - 1);
    } else {
        // Undoes OptionRect: a tap 250 below the items' top at scroll 130 gives 380 / 110, so
        // option 3. Below the last option of a short list nothing happens and the list stays open.
        const int index = static_cast<int>(std::floor((p.y - items.y + scroll_) / itemHeight));
        if (index >= 0 && index < static_cast<int>(options_.size())) {
            // Closed before the value is set, so handlers find the list shut and may open it
            // again.
            Close();
            SetValue(index);
        }
    }
}

// Queues its commands from back to front: the dimmed canvas, the panel, the scroll rows, then each
// option's highlight, picture and name.
void Dropdown::DrawOpenList(DrawList& out, GlyphSource& glyphs) {
    auto solid = [&](Rect r, Color c) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Solid;
        cmd.dst = r;
        cmd.tint = c;
        out.scene.push_back(cmd);
    };
    solid(kCanvasRect, {0, 0, 0, 0.55f});
    const Rect list = ListRect();
    solid(list, {0.97f, 0.96f, 0.93f, 1});
    solid({list.x, list.y, list.w, itemHeight}, {0.80f, 0.78f, 0.72f, 1});
    solid({list.x, list.y + list.h - itemHeight, list.w, itemHeight}, {0.80f, 0.78f, 0.72f, 1});

    if (!rows_) rows_ = std::make_unique<GameObject>(engine(), "DropdownList");
    // Two scroll marks, the visible items and one more for a list standing between rows: 9 visible
    // need 12. Each needs its own Text, because a draw command points to its label.
    const size_t needed = static_cast<size_t>(visibleItems) + 3;
    while (rows_->Children().size() < needed) rows_->AddChild(std::make_unique<GameObject>(engine(), "Row")).AddComponent<Text>();
    auto solidClipped = [&](Rect r, Rect clip, Color c) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Solid;
        cmd.dst = r;
        cmd.clip = clip;
        cmd.tint = c;
        out.scene.push_back(cmd);
    };
    auto label = [&](size_t row, Rect r, const std::string& s, HAlign align, Rect clip) {
        GameObject& o = *rows_->Children()[row];
        // Rectangles are measured from the canvas corner, positions from its centre, so the row's
        // middle is shifted by half the canvas.
        o.SetLocalPosition({r.x + r.w / 2 - kCanvasWidth / 2, r.y + r.h / 2 - kCanvasHeight / 2, 0});
        o.SetSize({r.w, r.h});
        auto* t = o.GetComponent<Text>();
        t->SetText(s);
        t->SetFontSize(OptionTextSize());
        // SetAlignment and SetWrap mark the label dirty even when nothing changes, so each draw
        // lays it out again; its revision still changes only with the visible geometry.
        t->SetAlignment(align, VAlign::Middle);
        // A long name takes two lines, smaller, rather than run out of its row.
        t->SetWrap(align == HAlign::Left);
        DrawLabel(out, *t, r, clip, glyphs);
    };
    label(0, {list.x, list.y, list.w, itemHeight}, "\u25B2", HAlign::Center, list);
    label(1, {list.x, list.y + list.h - itemHeight, list.w, itemHeight}, "\u25BC", HAlign::Center, list);
    // Rows partly scrolled out are clipped to the items' part of the list.
    const Rect items = ItemsRect();
    // Rounds down, unlike FirstVisible, so that a row partly scrolled out at the top is drawn too:
    // scroll 130 starts at option 1, with 20 units cut off.
    const int first = itemHeight > 0 ? static_cast<int>(std::floor(scroll_ / itemHeight)) : 0;
    for (int r = 0; r <= visibleItems; ++r) {
        const int index = first + r;
        if (index >= static_cast<int>(options_.size())) break;
        const auto& option = options_[static_cast<size_t>(index)];
        const Rect item = OptionRect(index);
        if (index == value_) solidClipped(item, items, {0.85f, 0.90f, 0.98f, 1});
        const float flagH = itemHeight * 0.7f, flagW = flagH * 4 / 3;
        if (option.picture.Valid()) {
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Picture;
            cmd.dst = {item.x + 24, item.y + (itemHeight - flagH) / 2, flagW, flagH};
            cmd.clip = items;
            cmd.picture = option.picture;
            out.scene.push_back(cmd);
        }
        label(static_cast<size_t>(r) + 2, OptionLabelRect(item), option.text, HAlign::Left, items);
    }
    // A glide moves without input, so the engine is asked to wake for the next step until Glide
    // brings the speed to zero.
    if (velocity_ != 0) engine().WakeAt(engine().Time().time);
}

// -------------------------------------------------------------------------- AudioSource

namespace {
// Counts up atomically, so sources made on different threads still get different ids.
std::atomic<int> nextSourceId{1};
}

AudioSource::AudioSource() : id_(nextSourceId++) {}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    engine().Audio().SetVolume(id_, volume_);
}

// Without a valid clip nothing is sent, so a sound already playing under this id is not replaced.
void AudioSource::Play() {
    if (clip.Valid()) engine().Audio().Play(id_, clip, volume_, loop);
}

void AudioSource::Stop() { engine().Audio().Stop(id_); }

void AudioSource::PlayOneShot(AudioClipId oneShot) {
    // No id goes with a one-shot, unlike Play, and it takes the volume of this moment.
    if (oneShot.Valid()) engine().Audio().PlayOneShot(oneShot, volume_);
}

bool AudioSource::IsPlaying() const { return engine().Audio().IsPlaying(id_); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

// Enabling the source again does not resume the clip by itself: Awake is what starts it, and only
// with playOnAwake.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
