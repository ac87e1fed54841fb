/*
 * Runs the ending screen: it settles the music once at the start, checks the network every frame,
 * and otherwise only reacts to its handlers, which open outside links or load the title level.
 */
#include "game/screens/ending_screen.h"

#include "engine/engine.h"
#include "game/presentation/fade_manager.h"
#include "game/screens/network_notice.h"
#include "game/screens/outside_links.h"
#include "game/state/flags.h"

namespace game {

void MoveEnd::Describe(engine::ClassInfo<MoveEnd>& c) {
    c.field("NetworkWindow", &MoveEnd::NetworkWindow);
    c.field("EndBGM", &MoveEnd::EndBGM);
    c.handler("OnFollow", &MoveEnd::OnFollow);
    c.handler("OnReview", &MoveEnd::OnReview);
    c.handler("GamesApp", &MoveEnd::GamesApp);
    c.handler("OnTitle", &MoveEnd::OnTitle);
}

void MoveEnd::Start() {
    // Without an audio source there is nothing to settle. The flag is read only here, so changing
    // it later doesn't affect music already playing.
    if (!EndBGM) return;
    if (flag::IsSet(flag::kMusicOff))
        EndBGM->Stop();
    else
        EndBGM->Play();
}

void MoveEnd::Update() { CheckNetwork(engine(), NetworkWindow); }

// The links open without looking at flag 0: the browser tells the player itself.
void MoveEnd::OnFollow() { OpenLink(engine(), links::kTwitterMobile); }
void MoveEnd::OnReview() { OpenLink(engine(), links::kStorePage); }
void MoveEnd::GamesApp() { OpenLink(engine(), links::kDeveloperPage); }

void MoveEnd::OnTitle() {
    LoadLevel("title", 3.0f);
}

}  // namespace game
