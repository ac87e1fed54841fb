/*
 * Holds the access options of the run and the menu that changes them. One AccessSettings object
 * survives scene loads: Awake reads the store, the setters change a value and write it back, and
 * other code asks through Find, Calm and Captions. SoundPlayed shows a caption and Update hides it
 * when its time is up. AccessMenu keeps no settings of its own: its handlers change the manager,
 * then rewrite the labels from it.
 */
#include "game/presentation/access_settings.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/access_tree.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/platform.h"

namespace game {

namespace {

// The manager found last; Find searches again when this gives null.
engine::Ref<AccessSettings> found;

// The texts of the menu's three options: English, Japanese, Korean, Traditional Chinese.
struct Words {
    // The arrays here are indexed by LabelIndex, so their order must match it.
    const char* scan[4];
    const char* every[4];  // "%s" is the step in seconds
    const char* calm[4];
    const char* captions[4];
    const char* on[4];
    const char* off[4];
};
constexpr Words kWords{
    {"One switch", "ワンスイッチ", "원 스위치", "單鍵操作"},
    {"every %s s", "%s 秒ごと", "%s초마다", "每 %s 秒"},
    {"Calm motion", "動きを控えめに", "움직임 줄이기", "減少動態"},
    {"Sound captions", "効果音の字幕", "효과음 자막", "音效字幕"},
    {"on", "オン", "켜기", "開啟"},
    {"off", "オフ", "끄기", "關閉"},
};

// What the sounds that carry news say, by sound number (see sounds.h).
struct Caption {
    // A sound number without a row in kCaptions shows no caption.
    int sound;
    const char* text[4];
};
constexpr Caption kCaptions[] = {
    {4, {"Click: it opens", "カチッ: 開いた", "딸깍: 열렸다", "喀: 打開了"}},
    {5, {"Buzz: wrong combination", "ブー: 組み合わせが違う", "삐: 틀린 조합", "嗶: 組合錯誤"}},
    {12, {"Rattle: it will not budge", "ガタッ: びくともしない", "덜컹: 꿈쩍도 않는다", "喀噠: 紋風不動"}},
    {22, {"The radio plays a melody", "ラジオからメロディーが流れる", "라디오에서 멜로디가 흘러나온다", "收音機傳出旋律"}},
    {25, {"Click: the latch springs open", "カチッ: 留め金が外れた", "딸깍: 걸쇠가 풀렸다", "喀: 扣鎖彈開了"}},
    {29, {"Chime: code accepted", "ピンポン: コードが正しい", "딩동: 코드가 맞음", "叮咚: 密碼正確"}},
    {30, {"Beep: wrong code", "ブッ: コードが違う", "삑: 틀린 코드", "嗶: 密碼錯誤"}},
};

std::string Seconds(float s) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(s));
    return text;
}

void Show(engine::Text* label, const std::string& text) {
    if (label && label->GetText() != text) label->SetText(text);
}

}  // namespace

void AccessSettings::Describe(engine::ClassInfo<AccessSettings>&) {}

AccessSettings* AccessSettings::Find() {
    // CurrentOrNull lets this be asked when no engine is current; the answer is then null unless a
    // manager was found before.
    if (!found.Get())
        if (auto* e = engine::Engine::CurrentOrNull()) found = engine::Ref<AccessSettings>(e->FindComponent<AccessSettings>());
    return found.Get();
}

bool AccessSettings::Calm() {
    const AccessSettings* s = Find();
    return s && s->calm_;
}

bool AccessSettings::Captions() {
    const AccessSettings* s = Find();
    return s && s->captions_;
}

// The first keeps its object across scene loads and reads the store; a later one goes.
void AccessSettings::Awake() {
    // This must come first: a duplicate leaves before it can touch the store, the focus scan or
    // the caption box. Its whole object goes, not just the component.
    if (Find() != this) {
        gameObject().Destroy();
        return;
    }
    engine().DontDestroyOnLoad(gameObject());
    auto& store = engine().Store();
    // 12 becomes 1.2 s; a missing, zero or negative entry means off.
    const int tenths = store.Read(kScanKey).value_or(0);
    scan_ = tenths > 0 ? static_cast<float>(tenths) / 10 : 0;
    // A stored 0 wins over the device's wish for reduced motion, which counts only while the key
    // is missing.
    calm_ = store.Read(kCalmKey).value_or(engine().Device().PrefersReducedMotion() ? 1 : 0) != 0;
    captions_ = store.Read(kCaptionsKey).value_or(0) != 0;
    engine().GetFocus().SetScan(scan_);
    MakeCaptionBox();
}

// A box of our own over the top of the room view, clear of its arrows, kept above every scene (and below the
// ads' cards).
void AccessSettings::MakeCaptionBox() {
    engine().KeepOnTop(gameObject(), -1);
    auto box = std::make_unique<engine::GameObject>(engine(), "Caption");
    box->SetLocalPosition({0, 330 - engine::kCanvasHeight / 2, 0});
    box->SetSize({1000, 110});
    auto* back = box->AddComponent<engine::Image>();
    back->color = {0.05f, 0.05f, 0.07f, 0.85f};
    back->raycastTarget = false;  // a caption never stops a tap
    auto* text = box->AddComponent<engine::Text>();
    text->SetColor({1, 1, 1, 1});
    text->SetFontSize(44);
    box->SetActive(false);
    // The box becomes a child of the object that survives scene loads, so a caption can outlast a
    // scene change.
    caption_ = engine::Ref<engine::GameObject>(&gameObject().AddChild(std::move(box)));
}

// A new captioned sound replaces the text and restarts the time; a sound without a caption leaves
// the one on show alone.
void AccessSettings::SoundPlayed(int soundNumber) {
    if (!captions_) return;
    engine::GameObject* box = caption_.Get();
    if (!box) return;
    for (const auto& c : kCaptions) {
        if (c.sound != soundNumber) continue;
        const char* text = c.text[engine::LabelIndex(engine().Device().SystemLanguage())];
        auto* label = box->GetComponent<engine::Text>();
        // Index 0 is English; the other three languages need glyphs from the "cjk" font.
        label->SetFont(engine::LabelIndex(engine().Device().SystemLanguage()) == 0 ? "sans" : "cjk");
        label->SetText(text);
        box->SetActive(true);
        captionUntil_ = engine().Time().time + kCaptionSeconds;
        return;
    }
}

std::string AccessSettings::CaptionShown() const {
    const engine::GameObject* box = caption_.Get();
    return box && box->ActiveSelf() ? box->GetComponent<engine::Text>()->GetText() : "";
}

void AccessSettings::Update() {
    engine::GameObject* box = caption_.Get();
    if (!box || !box->ActiveSelf()) return;
    // The small tolerance lets a frame that lands a rounding error before the deadline still hide
    // the box. A caption begun at 10.0 s goes at 12.0 s.
    if (engine().Time().time + 1e-6 >= captionUntil_) {
        box->SetActive(false);
        return;
    }
    // Asks for a frame at the deadline, so the caption goes on time even if nothing else moves.
    engine().WakeAt(captionUntil_);
}

void AccessSettings::NextScanStep() {
    size_t at = 0;
    // Compares with a tolerance because the value may have come back from stored tenths. From 1.2
    // the next step is 1.8, and from 0.8 it wraps to off. A value not in the list, such as 3.0,
    // leaves the index at 0, so the next step is 1.2.
    for (size_t i = 0; i < kScanSteps.size(); ++i)
        if (std::fabs(kScanSteps[i] - scan_) < 0.05f) at = i;
    scan_ = kScanSteps[(at + 1) % kScanSteps.size()];
    engine().GetFocus().SetScan(scan_);
    Save();
}

// Blinkers ask Calm() every frame and follow at once; a fade already running keeps the length it
// started with.
void AccessSettings::SetCalm(bool on) {
    calm_ = on;
    Save();
}

void AccessSettings::SetCaptions(bool on) {
    captions_ = on;
    // Hides a caption on show now instead of at its deadline.
    if (!on && caption_.Get()) caption_.Get()->SetActive(false);
    Save();
}

// An option is the player's at once, not only after the next save of the game.
void AccessSettings::Save() const {
    // All three keys are written together, so changing one option also stores a calm value that so
    // far came from the device. Rounding keeps a product just below a whole number from losing a
    // tenth.
    const engine::StoreEntry entries[] = {
        {kScanKey, static_cast<std::int32_t>(std::lround(scan_ * 10))},
        {kCalmKey, calm_ ? 1 : 0},
        {kCaptionsKey, captions_ ? 1 : 0},
    };
    // After a failed write the new setting still holds for this run.
    if (!engine().Store().WriteAll(entries)) engine().Log(engine::LogGroup::Engine, "the access options could not be stored");
}

// ------------------------------------------------------------------------------- AccessMenu

void AccessMenu::Describe(engine::ClassInfo<AccessMenu>& c) {
    c.field("ScanLabel", &AccessMenu::ScanLabel);
    c.field("CalmLabel", &AccessMenu::CalmLabel);
    c.field("CaptionsLabel", &AccessMenu::CaptionsLabel);
    c.handler("ScanStep", &AccessMenu::ScanStep);
    c.handler("CalmOnOff", &AccessMenu::CalmOnOff);
    c.handler("CaptionsOnOff", &AccessMenu::CaptionsOnOff);
}

// A screen reader says what the buttons show: the option and its setting.
void AccessMenu::Start() {
    for (engine::Text* label : {ScanLabel, CalmLabel, CaptionsLabel}) {
        // The button is expected on the label's parent; a label without one is skipped.
        if (!label || !label->gameObject().Parent()) continue;
        auto* button = label->gameObject().Parent()->GetComponent<engine::Button>();
        if (!button) continue;
        engine::Ref<engine::Text> shown(label);
        // The text is read when asked, so it follows later changes; the language argument isn't
        // needed because the label is already translated.
        button->describe = [shown](engine::Language) { return shown.Get() ? shown.Get()->GetText() : std::string(); };
    }
    ShowSettings();
}

void AccessMenu::ScanStep() {
    if (auto* s = AccessSettings::Find()) s->NextScanStep();
    ShowSettings();
}

void AccessMenu::CalmOnOff() {
    if (auto* s = AccessSettings::Find()) s->SetCalm(!s->CalmOn());
    ShowSettings();
}

void AccessMenu::CaptionsOnOff() {
    if (auto* s = AccessSettings::Find()) s->SetCaptions(!s->CaptionsOn());
    ShowSettings();
}

void AccessMenu::ShowSettings() {
    const AccessSettings* s = AccessSettings::Find();
    // Without the manager the labels keep the text they have.
    if (!s) return;
    const size_t l = engine::LabelIndex(engine().Device().SystemLanguage());
    std::string every = kWords.every[l];
    // Every entry must contain "%s", or replace would throw. At 1.2 the English text becomes
    // "every 1.2 s"; at 0 the result is dropped for the word for off.
    every.replace(every.find("%s"), 2, Seconds(s->ScanSeconds()));
    Show(ScanLabel, std::string(kWords.scan[l]) + ": " + (s->ScanSeconds() > 0 ? every : kWords.off[l]));
    Show(CalmLabel, std::string(kWords.calm[l]) + ": " + (s->CalmOn() ? kWords.on[l] : kWords.off[l]));
    Show(CaptionsLabel, std::string(kWords.captions[l]) + ": " + (s->CaptionsOn() ? kWords.on[l] : kWords.off[l]));
}

}  // namespace game
