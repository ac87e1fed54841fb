#include "game/screens/title_screen.h"

#include "engine/engine.h"
#include "game/presentation/play_se.h"
#include "game/presentation/shown.h"
#include "game/presentation/sounds.h"
#include "game/presentation/fade_manager.h"
#include "game/screens/network_notice.h"
#include "game/screens/outside_links.h"
#include "game/state/flag_manager.h"
#include "game/state/progress_store.h"

namespace game {

namespace {
constexpr float kToRoom = 2.0f;
constexpr engine::Vec3 kConfirmOpen{0, 0, 0};
constexpr engine::Vec3 kConfirmAway{6500, 0, 0};

void ResetFlags() {
    if (FlagManager* flags = FlagManager::Instance()) flags->ResetFlags();
}
}  // namespace

// ------------------------------------------------------------------------------- MovesTitle

void MovesTitle::Describe(engine::ClassInfo<MovesTitle>& c) {
    c.field("NetworkWindow", &MovesTitle::NetworkWindow);
    c.field("ContinueFailed", &MovesTitle::ContinueFailed);
    c.handler("NewScene", &MovesTitle::NewScene);
    c.handler("LoadScene", &MovesTitle::LoadScene);
    c.handler("Load", &MovesTitle::Load);
    c.handler("PrivacyPolicyPUSH", &MovesTitle::PrivacyPolicyPUSH);
}

void MovesTitle::Awake() {
    if (NetworkWindow) NetworkWindow->SetActive(false);
    SetShown(ContinueFailed, false);
}

void MovesTitle::Update() { CheckNetwork(engine(), NetworkWindow); }

// The fade returns at once; the room loads about two seconds later with the flags in place.
// Removing the controller keeps a second tap during the fade from starting another game.
void MovesTitle::NewScene() {
    LoadLevel("room1", kToRoom);
    ResetFlags();
    PlaySE(sound::kGameStarts);
    Destroy();
}

// The flags are read before the fade begins, not after: all of it happens in the tap's frame, so the
// room still starts with them in place, and a save the disk fails to read can stop it here. Going
// on would open the room as a new game in the save's place (saving is off for the run by then).
void MovesTitle::LoadScene() {
    ResetFlags();
    Load();
    if (!loaded_) {
        ResetFlags();
        SetShown(ContinueFailed, true);
        return;
    }
    LoadLevel("room1", kToRoom);
    PlaySE(sound::kGameStarts);
    Destroy();
}

void MovesTitle::Load() { loaded_ = LoadGameFlags(); }

void MovesTitle::PrivacyPolicyPUSH() {
    const bool japanese = engine().Device().SystemLanguage() == engine::Language::Japanese;
    OpenLink(engine(), japanese ? links::kPrivacyPolicyJapanese : links::kPrivacyPolicyEnglish);
}

// ------------------------------------------------------------------------------- TitleDaiarogu

void TitleDaiarogu::Describe(engine::ClassInfo<TitleDaiarogu>& c) {
    c.field("Title1", &TitleDaiarogu::Title1);
    c.handler("TitleBotton", &TitleDaiarogu::TitleBotton);
    c.handler("PushYesBot", &TitleDaiarogu::PushYesBot);
    c.handler("PushNoBot", &TitleDaiarogu::PushNoBot);
}

void TitleDaiarogu::TitleBotton() {
    if (Title1) engine().MoveLocal(*Title1, kConfirmOpen, 0);
}

// Returning does not save: what was not saved from the menu is lost at the next start.
void TitleDaiarogu::PushYesBot() { LoadLevel("title", 2.0f); }

void TitleDaiarogu::PushNoBot() {
    if (Title1) engine().MoveLocal(*Title1, kConfirmAway, 0);
}

}  // namespace game
