#include "engine/ui.h"

#include <algorithm>
#include <atomic>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

const char* BuiltinTypeName(std::type_index type) {
    if (type == typeid(Image)) return Image::kTypeName;
    if (type == typeid(Text)) return Text::kTypeName;
    if (type == typeid(Button)) return Button::kTypeName;
    if (type == typeid(Slider)) return Slider::kTypeName;
    if (type == typeid(Dropdown)) return Dropdown::kTypeName;
    if (type == typeid(AudioSource)) return AudioSource::kTypeName;
    return nullptr;
}

// ------------------------------------------------------------------------------- Button

void Button::Click() const {
    // A handler may change this very list (a scene load, a destroy): call a copy.
    auto calls = onClick;
    for (const auto& b : calls) b.Call();
}

// ------------------------------------------------------------------------------- Slider

void Slider::SetValue(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    auto calls = onValueChanged;
    for (const auto& b : calls) b.Call();
}

void Slider::SetFromCanvasX(float x) {
    Rect r = gameObject().WorldRect();
    if (r.w <= 0) return;
    float t = std::clamp((x - r.x) / r.w, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

// ----------------------------------------------------------------------------- Dropdown

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    first_ = 0;
}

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

void Dropdown::RefreshCaption() {
    if (options_.empty()) return;
    const auto& o = options_[static_cast<size_t>(value_)];
    if (captionText) captionText->SetText(o.text);
    if (captionImage) captionImage->picture = o.picture;
}

void Dropdown::Open() {
    open_ = true;
    engine().SetOpenDropdown(this);
    // Show the chosen option in the list, as near the top as the list allows.
    first_ = 0;
    Scroll(value_);
}

void Dropdown::Scroll(int items) {
    int last = std::max(0, static_cast<int>(options_.size()) - visibleItems);
    first_ = std::clamp(first_ + items, 0, last);
}

// The open list: a panel in the middle of the canvas, a scroll row above and below the items.
Rect Dropdown::ListRect() const {
    float h = itemHeight * static_cast<float>(visibleItems + 2);
    return {90, (kCanvasHeight - h) / 2, kCanvasWidth - 180, h};
}

Rect Dropdown::ItemRect(int visibleRow) const {
    Rect list = ListRect();
    return {list.x, list.y + itemHeight * static_cast<float>(visibleRow + 1), list.w, itemHeight};
}

void Dropdown::TapList(Vec2 p) {
    Rect list = ListRect();
    if (!list.Contains(p)) {
        Close();
        return;
    }
    int row = static_cast<int>((p.y - list.y) / itemHeight) - 1;
    if (row < 0) {
        Scroll(-(visibleItems - 1));
    } else if (row >= visibleItems) {
        Scroll(visibleItems - 1);
    } else if (first_ + row < static_cast<int>(options_.size())) {
        Close();
        SetValue(first_ + row);
    }
}

// -------------------------------------------------------------------------- AudioSource

namespace {
std::atomic<int> nextSourceId{1};
}

AudioSource::AudioSource() : id_(nextSourceId++) {}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    engine().Audio().SetVolume(id_, volume_);
}

void AudioSource::Play() {
    if (clip.Valid()) engine().Audio().Play(id_, clip, volume_, loop);
}

void AudioSource::Stop() { engine().Audio().Stop(id_); }

void AudioSource::PlayOneShot(AudioClipId oneShot) {
    if (oneShot.Valid()) engine().Audio().PlayOneShot(oneShot, volume_);
}

bool AudioSource::IsPlaying() const { return engine().Audio().IsPlaying(id_); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
