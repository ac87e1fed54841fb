// The built-in UI elements: data that the back ends draw and play, and the controls that take
// taps. Each describes its scene fields like any component class; every class registry holds
// them, and a scene fills them from the "image", "text", "button", "slider", "dropdown" and
// "audio" keys of an object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/ids.h"
#include "engine/life.h"
#include "engine/math.h"
#include "engine/platform.h"

namespace engine {

class GlyphSource;
struct DrawList;

// Registers Image, Text, Button, Slider, Dropdown and AudioSource under those names.
void RegisterBuiltins(ClassRegistry& registry);

class Image : public Component {
public:
    static void Describe(ClassInfo<Image>& c);
    Image() : Component(false) {}

    PictureId picture;
    Color color;
    bool raycastTarget = true;

    float FillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

private:
    float fill_ = 1;
};

struct TextVertex {
    float x = 0, y = 0;
    Color32 color;
    float u = 0, v = 0;
    int page = 0;
    bool operator==(const TextVertex&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Component {
public:
    static void Describe(ClassInfo<Text>& c);
    Text();

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return size_; }
    void SetFontSize(float size);
    const std::string& Font() const { return font_; }
    void SetFont(std::string family);
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    void SetAlignment(HAlign h, VAlign v);
    HAlign HorizontalAlignment() const { return halign_; }
    VAlign VerticalAlignment() const { return valign_; }
    void SetWrap(bool wrap);
    // Whether a label too large for its box is drawn smaller until it fits (on by default).
    void SetShrinkToFit(bool shrink);
    bool ShrinksToFit() const { return shrinkToFit_; }
    static constexpr float kSmallestFit = 0.5f;  // of the label's size
    // After a rebuild: the size the label was laid out at, and the width of its widest line and
    // the height of its lines, which lie inside the box unless even the smallest size overflows.
    float FittedSize() const { return fittedSize_; }
    Vec2 LaidOutSize() const { return laidOut_; }

    // Asks for the geometry to be built again before the next draw.
    void SetVerticesDirty() { dirty_ = true; }
    bool VerticesDirty() const { return dirty_; }
    // Lays the string out (one quad per character, spaces and line breaks included) inside the
    // object's rectangle, then lets the geometry effects on the object rewrite the list.
    void Rebuild(GlyphSource& glyphs);
    const std::vector<TextVertex>& Vertices() const { return vertices_; }
    // Changes whenever a rebuild changes the geometry; unique among all labels, so a label made
    // where an old one was does not pass for it.
    std::uint64_t Revision() const { return revision_; }

private:
    // The string's own quads, before the effects, at the largest size that fits.
    void Layout(GlyphSource& glyphs);
    void LayoutAt(GlyphSource& glyphs, float size);

    std::string text_, font_ = "sans";
    float size_ = 48;
    Color color_{0, 0, 0, 1};
    HAlign halign_ = HAlign::Center;
    VAlign valign_ = VAlign::Middle;
    bool wrap_ = true;
    bool shrinkToFit_ = true;
    bool dirty_ = true;
    float fittedSize_ = 48;
    Vec2 laidOut_;
    std::vector<TextVertex> vertices_, previous_;
    std::uint64_t revision_;
    std::vector<char32_t> codepoints_;
    std::vector<float> lineWidths_;
    std::vector<int> lineOf_;
};

// Adds a label's draw command, its geometry built again first when it changed.
void DrawLabel(DrawList& out, Text& text, Rect dst, Rect clip, GlyphSource& glyphs);

// A component that rewrites a label's vertex list whenever the label is rebuilt.
class TextGeometryEffect : public Component {
public:
    virtual void ModifyMesh(std::vector<TextVertex>& vertices) = 0;
    void OnEnable() override { MarkLabelDirty(); }
    void OnDisable() override { MarkLabelDirty(); }

protected:
    void MarkLabelDirty();
};

// What takes taps. The engine sends a control the presses that reach it: the press, the
// moves while it is held, and the tap (let go over the same control).
class Control : public Component {
public:
    bool interactable = true;
    // The digit key that taps it (1 to 9, and 10 for 0); 0: none.
    int shortcut = 0;
    // What a screen reader calls it: English, Japanese, Korean, Traditional Chinese (the game's
    // four languages), or nothing, when its own visible label says it.
    std::vector<std::string> label;
    // A name that follows the game's state (a slot's item, a dial's symbol); asked first.
    std::function<std::string(Language)> describe;

    virtual void OnPress(Vec2 /*canvasPoint*/) {}
    virtual void OnDrag(Vec2 /*canvasPoint*/) {}
    virtual void OnTap(Vec2 /*canvasPoint*/) {}

protected:
    Control() : Component(false) {}
};

class Button : public Control {
public:
    static void Describe(ClassInfo<Button>& c);

    std::vector<Binding> onClick;
    void Click() const;
    void OnTap(Vec2) override { Click(); }
};

// Takes its value from where it is pressed and dragged; a tap adds nothing.
class Slider : public Control {
public:
    static void Describe(ClassInfo<Slider>& c);

    float minValue = 0, maxValue = 1;
    std::vector<Binding> onValueChanged;
    void OnPress(Vec2 p) override { SetFromCanvasX(p.x); }
    void OnDrag(Vec2 p) override { SetFromCanvasX(p.x); }

    float Value() const { return value_; }
    // Clamps, and calls the bindings when the value changes.
    void SetValue(float v);
    // Sets the value from a canvas x inside the slider's rectangle.
    void SetFromCanvasX(float x);

private:
    float value_ = 0;
};

// A caption that opens a list of options over the canvas. While the list is open the engine
// sends every tap to it, and it draws the list over the scene.
class Dropdown : public Control {
public:
    static void Describe(ClassInfo<Dropdown>& c);
    Dropdown();
    ~Dropdown() override;

    Text* captionText = nullptr;
    Image* captionImage = nullptr;
    float itemHeight = 110;
    int visibleItems = 9;
    std::vector<Binding> onValueChanged;

    void ClearOptions();
    void AddOption(DropdownOption option) { options_.push_back(std::move(option)); }
    const std::vector<DropdownOption>& Options() const { return options_; }
    void AddListener(std::function<void(int)> listener) { listeners_.push_back(std::move(listener)); }

    int Value() const { return value_; }
    // Picks an option: updates the caption, then calls the listeners and the bindings.
    void SetValue(int index);
    void RefreshCaption();

    // The open list: shown over the canvas. A finger dragged over it scrolls it by the pixel and
    // lets it glide on when lifted; only a tap (a press that did not move) picks an option. The
    // wheel and the two scroll rows move it by whole items.
    bool IsOpen() const { return open_; }
    void Open();
    void Close();
    // The first option wholly in view.
    int FirstVisible() const;
    float ScrollOffset() const { return scroll_; }
    bool Gliding() const { return velocity_ != 0; }
    void Scroll(int items);
    Rect ListRect() const;
    // Where the items show: the list between its two scroll rows.
    Rect ItemsRect() const;
    // The option's row as the list is scrolled now (it may lie partly outside ItemsRect).
    Rect OptionRect(int index) const;
    // Where an option's name is written in its row (its flag left of it), and at what size.
    Rect OptionLabelRect(Rect row) const;
    float OptionTextSize() const { return itemHeight * 0.45f; }
    // Row r counted from FirstVisible.
    Rect ItemRect(int visibleRow) const { return OptionRect(FirstVisible() + visibleRow); }
    // A tap while the list is open: picks the option under it, or closes the list.
    void TapList(Vec2 canvasPoint);
    void OnPress(Vec2 p) override;
    void OnDrag(Vec2 p) override;
    void OnTap(Vec2 p) override;
    // Moves a list that was let go while moving; the engine calls it once a frame while open.
    void Glide(float deltaTime);
    // The open list, drawn over everything else.
    void DrawOpenList(DrawList& out, GlyphSource& glyphs);

    // How far a finger moves before a press becomes a drag, and how fast a glide slows.
    static constexpr float kDragSlop = 24;          // canvas units
    static constexpr float kGlideDecay = 4;         // per second: velocity falls to 1/e in 0.25 s
    static constexpr float kGlideStop = 20;         // units per second

private:
    // Rows of the open list: two scroll marks and one label per visible item, kept from frame
    // to frame. Not part of any scene.
    std::unique_ptr<GameObject> rows_;
    std::vector<DropdownOption> options_;
    std::vector<std::function<void(int)>> listeners_;
    void ScrollTo(float offset);
    float MaxScroll() const;

    int value_ = 0;
    float scroll_ = 0;      // canvas units of the list scrolled past its top
    float velocity_ = 0;    // units per second, while gliding
    bool open_ = false;
    // The press now held on the open list: where it began, and whether it has become a drag.
    bool held_ = false, dragging_ = false;
    Vec2 pressAt_;
    float pressScroll_ = 0;
    double lastDragTime_ = 0;
    float lastDragScroll_ = 0;
};

class AudioSource : public Component {
public:
    static void Describe(ClassInfo<AudioSource>& c);
    AudioSource();

    AudioClipId clip;
    bool loop = false;
    bool playOnAwake = false;

    float Volume() const { return volume_; }
    void SetVolume(float v);
    // The volume a scene authors, before anything plays (nothing reaches the output).
    void SetAuthoredVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    void Play();
    void Stop();
    void PlayOneShot(AudioClipId oneShot);
    bool IsPlaying() const;
    int SourceId() const { return id_; }

    void Awake() override;
    void OnDisable() override;

private:
    float volume_ = 1;
    int id_;
};

}  // namespace engine
