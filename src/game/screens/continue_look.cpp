/*
 * Keeps the Continue overlay active exactly while the store returns no flags, checked at Start and
 * on each Refresh.
 */
#include "game/screens/continue_look.h"

#include "game/state/progress_store.h"

namespace game {

void ContinueLook::Describe(engine::ClassInfo<ContinueLook>& c) {
    c.field("Dimmed", &ContinueLook::Dimmed);
    c.handler("Refresh", &ContinueLook::Refresh);
}

void ContinueLook::Refresh() {
    if (Dimmed) Dimmed->SetActive(!StoredGameFlags().has_value());
}

}  // namespace game
