#include "game/state/flag_manager.h"

namespace game {

namespace {
// The first manager keeps its object across scene loads; a later one takes its object away.
template <class T>
void KeepFirst(T& self) {
    if (T::Instance() == &self)
        self.engine().DontDestroyOnLoad(self.gameObject());
    else
        self.gameObject().Destroy();
}
}  // namespace

void FlagManager::Describe(engine::ClassInfo<FlagManager>& c) { c.handler("ResetFlags", &FlagManager::ResetFlags); }
void FlagManager::Awake() { KeepFirst(*this); }

void GdManager::Describe(engine::ClassInfo<GdManager>& c) { c.handler("ResetFlags", &GdManager::ResetFlags); }
void GdManager::Awake() { KeepFirst(*this); }

}  // namespace game
