/*
 * Slides the room's windows in and out, reports how a save went, opens outside pages and runs the
 * quit dialog. The scene reaches the methods through the names bound in Describe; a MovesWindow
 * open or close handler plays the window sound and gives MoveTo a target x, 0 for open or the
 * window's closed constant. Closing story or how-to sets a flag that Start reads to decide whether
 * it comes in by itself. Save shows one of seikou and NotSaved, and closing the menu or the links
 * window hides both.
 */
#include "game/screens/in_game_windows.h"

#include "engine/engine.h"
#include "game/presentation/play_se.h"
#include "game/presentation/shown.h"
#include "game/presentation/sounds.h"
#include "game/screens/network_notice.h"
#include "game/screens/outside_links.h"
#include "game/screens/save_notice.h"
#include "game/state/flags.h"
#include "game/state/progress_store.h"

namespace game {

namespace {

constexpr float kSlide = 0.8f;
constexpr float kAtOnce = 0;

// Forces y and z to 0, so x alone tells open from closed. A window the scene left unbound is
// skipped, and the rest of the handler still runs.
void MoveTo(engine::GameObject* window, float x, float duration) {
    if (window) window->engine().MoveLocal(*window, {x, 0, 0}, duration);
}

}  // namespace

// ------------------------------------------------------------------------------- MovesWindow

void MovesWindow::Describe(engine::ClassInfo<MovesWindow>& c) {
    c.field("storywindow", &MovesWindow::storywindow);
    c.field("Howto", &MovesWindow::Howto);
    c.field("Menuwindow", &MovesWindow::Menuwindow);
    c.field("SNSwindow", &MovesWindow::SNSwindow);
    c.field("HINTwindow", &MovesWindow::HINTwindow);
    c.field("TITLEBACKWINDOW", &MovesWindow::TITLEBACKWINDOW);
    c.field("seikou", &MovesWindow::seikou);
    c.field("NotSaved", &MovesWindow::NotSaved);
    c.field("NetworkWindow", &MovesWindow::NetworkWindow);
    c.handler("OpenHowtoplay", &MovesWindow::OpenHowtoplay);
    c.handler("CloseHowtoplay", &MovesWindow::CloseHowtoplay);
    c.handler("CloseStory", &MovesWindow::CloseStory);
    c.handler("MenuOpen", &MovesWindow::MenuOpen);
    c.handler("MenuClose", &MovesWindow::MenuClose);
    c.handler("SNSOpen", &MovesWindow::SNSOpen);
    c.handler("SNSClose", &MovesWindow::SNSClose);
    c.handler("HintOpen", &MovesWindow::HintOpen);
    c.handler("HintClose", &MovesWindow::HintClose);
    c.handler("TitleBackOpen", &MovesWindow::TitleBackOpen);
    c.handler("TitleBackClose", &MovesWindow::TitleBackClose);
    c.handler("Save", &MovesWindow::Save);
    c.handler("OnBBSgoto", &MovesWindow::OnBBSgoto);
    c.handler("FollowTwitter", &MovesWindow::FollowTwitter);
    c.handler("FollowFacebook", &MovesWindow::FollowFacebook);
    c.handler("FollowYouTube", &MovesWindow::FollowYouTube);
    c.handler("GamesApp", &MovesWindow::GamesApp);
    c.handler("HintYoutube", &MovesWindow::HintYoutube);
}

// The scene places every window at its closed position; only story and how-to come in by
// themselves, at once and silently, until the player has closed each once.
void MovesWindow::Start() {
    // Stays hidden until the first Update, where CheckNetwork shows it if the device is offline.
    SetShown(NetworkWindow, false);
    SetShown(seikou, false);
    SetShown(NotSaved, false);
    // With the flag clear, how-to goes from -3000 to 0; with it set, no move is made and the
    // window stays where the scene put it. When both flags are clear, both windows end up at 0
    // together.
    if (!flag::IsSet(flag::kHowtoplayClosed)) MoveTo(Howto, 0, kAtOnce);
    if (!flag::IsSet(flag::kStoryClosed)) MoveTo(storywindow, 0, kAtOnce);
}

// Runs each frame, so the notice and flag::kNoNetwork follow a connection lost or regained during
// play.
void MovesWindow::Update() { CheckNetwork(engine(), NetworkWindow); }

void MovesWindow::OpenHowtoplay() {
    PlaySE(sound::kWindow);
    MoveTo(Howto, 0, kSlide);
}

void MovesWindow::CloseHowtoplay() {
    // OpenHowtoplay does not clear this flag, so reopening the window by hand does not make it
    // come in by itself again.
    flag::Set(flag::kHowtoplayClosed);
    PlaySE(sound::kWindow);
    MoveTo(Howto, kHowtoClosedX, kSlide);
}

void MovesWindow::CloseStory() {
    flag::Set(flag::kStoryClosed);
    PlaySE(sound::kWindow);
    // Unlike how-to, the story leaves without a slide, and no handler of this class brings it
    // back.
    MoveTo(storywindow, kStoryClosedX, kAtOnce);
}

void MovesWindow::MenuOpen() {
    PlaySE(sound::kWindow);
    MoveTo(Menuwindow, 0, kSlide);
}

void MovesWindow::MenuClose() {
    PlaySE(sound::kWindow);
    // Both save notices go with the window; otherwise the result of an old save would still be on
    // view at the next opening.
    SetShown(seikou, false);
    SetShown(NotSaved, false);
    MoveTo(Menuwindow, kMenuClosedX, kSlide);
}

void MovesWindow::SNSOpen() {
    PlaySE(sound::kWindow);
    MoveTo(SNSwindow, 0, kSlide);
}

void MovesWindow::SNSClose() {
    PlaySE(sound::kWindow);
    SetShown(seikou, false);
    SetShown(NotSaved, false);
    MoveTo(SNSwindow, kSnsClosedX, kSlide);
}

void MovesWindow::HintOpen() {
    PlaySE(sound::kWindow);
    MoveTo(HINTwindow, 0, kSlide);
}

void MovesWindow::HintClose() {
    PlaySE(sound::kWindow);
    MoveTo(HINTwindow, kHintClosedX, kSlide);
}

void MovesWindow::TitleBackOpen() {
    PlaySE(sound::kWindow);
    MoveTo(TITLEBACKWINDOW, 0, kAtOnce);
}

void MovesWindow::TitleBackClose() {
    PlaySE(sound::kWindow);
    MoveTo(TITLEBACKWINDOW, kTitleBackClosedX, kAtOnce);
}

// A refused write (a full disk, another copy of the game holding the save) must not look like a
// save: no chime, and "Not saved" with the reason where "Saved" would be.
void MovesWindow::Save() {
    // The outcome waits for the store; a window closed meanwhile (a scene change) shows nothing.
    SaveGameFlagsThen([self = engine::Ref<MovesWindow>(this)](bool saved) {
        if (!self) return;
        // Set from the outcome either way, so a failed save also takes down a "Saved" left by an
        // earlier one.
        SetShown(self->seikou, saved);
        if (saved) {
            SetShown(self->NotSaved, false);
            PlaySE(sound::kSaved);
        } else {
            // Failure and stored flags are read here, inside the callback, because they mean
            // something only after the store has answered. The last argument tells the notice
            // whether an earlier save remains.
            ShowNotSaved(self->NotSaved, self->engine().Store().LastFailure(), StoredGameFlags().has_value());
        }
    });
}

void MovesWindow::OnBBSgoto() { OpenLink(engine(), links::kDiscussionThread); }
void MovesWindow::FollowTwitter() { OpenLink(engine(), links::kTwitterMobile); }
void MovesWindow::FollowFacebook() { OpenLink(engine(), links::kFacebookMobile); }
void MovesWindow::FollowYouTube() { OpenLink(engine(), links::kYouTubeChannel); }
void MovesWindow::GamesApp() { OpenLink(engine(), links::kDeveloperPage); }
void MovesWindow::HintYoutube() { OpenLink(engine(), links::kHintVideo); }

// ------------------------------------------------------------------------------- Daiarogu

void Daiarogu::Describe(engine::ClassInfo<Daiarogu>& c) {
    c.field("End1", &Daiarogu::End1);
    c.handler("PushYes", &Daiarogu::PushYes);
    c.handler("PushNo", &Daiarogu::PushNo);
}

// The engine reports the phone's back key as Escape; elsewhere Escape is not a back key.
void Daiarogu::Update() {
    if (!engine().Device().IsPhone()) return;
    // A further press only sends the dialog to 0 again; PushNo is what puts it away.
    if (engine().KeyDown(engine::Key::Escape)) MoveTo(End1, 0, kAtOnce);
}

// Does not call Save before asking the device to quit.
void Daiarogu::PushYes() { engine().Device().Quit(); }

// 4500 is the dialog's off-screen x, the counterpart of the closed constants in MovesWindow.
void Daiarogu::PushNo() { MoveTo(End1, 4500, kAtOnce); }

}  // namespace game
