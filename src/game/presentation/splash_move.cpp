#include "game/presentation/splash_move.h"

#include "game/presentation/fade_manager.h"
#include "game/state/flag_manager.h"
#include "game/state/progress_store.h"

namespace game {

void splashMove::Describe(engine::ClassInfo<splashMove>& c) { c.handler("Go1", &splashMove::Go1); }

void splashMove::Awake() {
    LoadConsentFlags();
    Invoke("Go1", 2.0f);
}

void splashMove::Go1() {
    if (GdManager::Instance()->flags[0])
        FadeManager::Instance()->LoadLevel("title", 0);
    else
        FadeManager::Instance()->LoadLevel("gdpr", 0);
}

}  // namespace game
