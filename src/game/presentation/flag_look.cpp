/*
 * Gives two optional objects opposite visibility from one flag; a number outside 0 to kCount - 1
 * counts as clear, so whenClear is shown.
 */
#include "game/presentation/flag_look.h"

#include "game/state/flag_manager.h"
#include "game/state/flags.h"

namespace game {

void FlagLook::Describe(engine::ClassInfo<FlagLook>& c) {
    c.field("flag", &FlagLook::flag);
    c.field("whenSet", &FlagLook::whenSet);
    c.field("whenClear", &FlagLook::whenClear);
}

void FlagLook::Refresh() {
    const bool set = flag >= 0 && flag < FlagManager::kCount && flag::IsSet(flag);
    if (whenSet) whenSet->SetActive(set);
    if (whenClear) whenClear->SetActive(!set);
}

}  // namespace game
