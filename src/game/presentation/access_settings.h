// The player's access options, kept in the store beside the save and applied from the first
// scene on: one switch (the focus ring steps by itself every few seconds and any press taps),
// calm motion (texts whole at once, short fades, blinkers still) and sound captions.
// AccessSettings is a manager that lives for the whole run; AccessMenu holds the menu window's
// buttons that change them and the labels that show them.
#pragma once

#include <array>
#include <string>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/life.h"
#include "engine/ui.h"
#include "game/state/singleton_component.h"

namespace game {

class AccessSettings : public SingletonComponent<AccessSettings> {
public:
    static void Describe(engine::ClassInfo<AccessSettings>& c);
    // Scanning steps the menu cycles through, in seconds (0: off); the first after off is the
    // usual 1.2 s.
    static constexpr std::array<float, 5> kScanSteps{0, 1.2f, 1.8f, 2.5f, 0.8f};
    static constexpr const char* kScanKey = "access_scan";  // tenths of a second, 0 off
    static constexpr const char* kCalmKey = "access_calm";  // 0 or 1; missing: what the system asks
    static constexpr const char* kCaptionsKey = "access_captions";

    // The live settings, or none (a scene without the managers) — asked without a log line.
    static AccessSettings* Find();
    // Whether calm motion is on; false without the manager.
    static bool Calm();
    static bool Captions();

    void Awake() override;
    void Update() override;

    // Sound captions: what the player would hear, written over the top of the room view
    // while the sound plays, for the sounds that tell what the picture does not.
    static constexpr float kCaptionSeconds = 2.0f;
    void SoundPlayed(int soundNumber);
    // The caption shown now, or empty.
    std::string CaptionShown() const;

    float ScanSeconds() const { return scan_; }
    bool CalmOn() const { return calm_; }
    bool CaptionsOn() const { return captions_; }
    void NextScanStep();
    void SetCalm(bool on);
    void SetCaptions(bool on);

private:
    void Save() const;
    void MakeCaptionBox();

    float scan_ = 0;
    bool calm_ = false;
    bool captions_ = false;
    engine::Ref<engine::GameObject> caption_;
    double captionUntil_ = 0;
};

class AccessMenu : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AccessMenu>& c);
    AccessMenu() : Component(true) {}

    engine::Text* ScanLabel = nullptr;
    engine::Text* CalmLabel = nullptr;
    engine::Text* CaptionsLabel = nullptr;

    void Start() override;
    void ScanStep();
    void CalmOnOff();
    void CaptionsOnOff();

private:
    void ShowSettings();
};

}  // namespace game
