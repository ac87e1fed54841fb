#include "game/register_classes.h"

#include "game/presentation/audio_manager.h"
#include "game/presentation/fade_manager.h"
#include "game/presentation/splash_move.h"
#include "game/state/flag_manager.h"

namespace game {

void RegisterGameClasses(engine::ClassRegistry& r) {
    // state
    r.Register<FlagManager>("FlagManager");
    r.Register<GdManager>("GdManager");
    // presentation
    r.Register<FadeManager>("FadeManager");
    r.Register<AudioManager>("AudioManager");
    r.Register<splashMove>("splashMove");
}

}  // namespace game
