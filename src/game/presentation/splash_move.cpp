/*
 * Loads the consent flags before scheduling Go1, because Go1 reads them two seconds later to
 * choose between the title and gdpr scenes.
 */
#include "game/presentation/splash_move.h"

#include "game/presentation/fade_manager.h"
#include "game/state/flags.h"
#include "game/state/progress_store.h"

namespace game {

void splashMove::Describe(engine::ClassInfo<splashMove>& c) { c.handler("Go1", &splashMove::Go1); }

void splashMove::Awake() {
    LoadConsentFlags();
    Invoke("Go1", kHoldSeconds);
}

void splashMove::Go1() {
    LoadLevel(flag::IsConsentSet(flag::kConsentDone) ? "title" : "gdpr", kFadeSeconds);
}

}  // namespace game
