/*
 * Controls the scene's music, its volume and its window, and plays sounds on request. Start copies
 * the source's volume to the slider, then asks the live BgmManager to play or stop according to
 * the music-off flag. BgmPlay and BgmStop write that same flag, so the choice made by a button is
 * what the next Start reads. The other classes hold their own source or sound number and leave the
 * flag alone.
 */
#include "game/presentation/bgm_manager.h"

#include "engine/engine.h"
#include "game/presentation/play_se.h"
#include "game/presentation/sounds.h"
#include "game/state/flags.h"

namespace game {

namespace {
constexpr float kBgmWindowSlide = 0.8f;
// Local positions: the window is never deactivated here, it is only slid between these two points.
constexpr engine::Vec3 kBgmWindowOpen{0, 0, 0};
constexpr engine::Vec3 kBgmWindowClosed{-4500, 0, 0};
}  // namespace

// ------------------------------------------------------------------------------- BgmManager

void BgmManager::Describe(engine::ClassInfo<BgmManager>& c) {
    c.field("BgmWindow", &BgmManager::BgmWindow);
    c.field("AudioSource_BGM", &BgmManager::AudioSource_BGM);
    c.field("slider3", &BgmManager::slider3);
    c.handler("BgmPlay", &BgmManager::BgmPlay);
    c.handler("BgmStop", &BgmManager::BgmStop);
    c.handler("click_slider", &BgmManager::click_slider);
    c.handler("OpenBgmWindow", &BgmManager::OpenBgmWindow);
    c.handler("CloseBgmWindow", &BgmManager::CloseBgmWindow);
}

void BgmManager::Start() {
    // The slider shows the volume the scene authored, whatever the player chose in the last scene.
    if (slider3 && AudioSource_BGM) slider3->SetValue(AudioSource_BGM->Volume());
    // Playback goes through the live instance, which may be null, while the slider above belongs
    // to this object.
    BgmManager* current = Instance();
    if (!current) return;
    if (flag::IsSet(flag::kMusicOff))
        current->BgmStop();
    else
        current->BgmPlay();
}

void BgmManager::BgmPlay() {
    if (AudioSource_BGM) AudioSource_BGM->Play();
    // The flag changes even when no source is assigned, so the choice still reaches later scenes.
    flag::Clear(flag::kMusicOff);
}

void BgmManager::BgmStop() {
    if (AudioSource_BGM) AudioSource_BGM->Stop();
    flag::Set(flag::kMusicOff);
}

void BgmManager::SetVolume(float vol) {
    if (AudioSource_BGM) AudioSource_BGM->SetVolume(vol);
}

// Works in the opposite direction to Start: here the slider's value is written to the source.
void BgmManager::click_slider() {
    if (slider3) SetVolume(slider3->Value());
}

void BgmManager::OpenBgmWindow() {
    PlaySE(sound::kWindow);
    if (BgmWindow) engine().MoveLocal(*BgmWindow, kBgmWindowOpen, kBgmWindowSlide);
}

void BgmManager::CloseBgmWindow() {
    PlaySE(sound::kWindow);
    if (BgmWindow) engine().MoveLocal(*BgmWindow, kBgmWindowClosed, kBgmWindowSlide);
}

// ------------------------------------------------------------------------------- SEmizu

void SEmizu::Describe(engine::ClassInfo<SEmizu>& c) {
    c.field("Taki_BGM", &SEmizu::Taki_BGM);
    c.handler("BgmPlay", &SEmizu::BgmPlay);
    c.handler("BgmStop", &SEmizu::BgmStop);
}

void SEmizu::BgmPlay() {
    if (Taki_BGM) Taki_BGM->Play();
}

void SEmizu::BgmStop() {
    if (Taki_BGM) Taki_BGM->Stop();
}

// ------------------------------------------------------------------------------- Se_go, Se_go2

void Se_go::Describe(engine::ClassInfo<Se_go>& c) {
    c.field("noSE", &Se_go::noSE);
    c.handler("Sego", &Se_go::Sego);
}

// The number is read at each call, so a changed noSE takes effect on the next trigger.
void Se_go::Sego() { PlaySE(noSE); }

void Se_go2::Describe(engine::ClassInfo<Se_go2>& c) {
    c.field("noSE", &Se_go2::noSE);
    c.handler("Sego2", &Se_go2::Sego2);
}

void Se_go2::Sego2() { PlaySE(noSE); }

}  // namespace game
