/*
 * Turns stage and close-up numbers into names and strip positions. Showing a view means sliding
 * the whole strip so that the wanted panel lands at the origin. Numbers are not range-checked
 * here, and a null strip is ignored.
 */
#include "game/room/strips.h"

#include <array>
#include <cassert>
#include <cstdio>

namespace game::room {

std::string StageName(int stage) {
    char name[16];
    std::snprintf(name, sizeof name, "STAGE%03d", stage);
    return name;
}

// Built once, on first use. The order is the strip order, so a name's position in the list is also
// its index: ITEM2_1 follows three names and gets 3.
const std::vector<std::string>& CloseUpNames() {
    static const std::vector<std::string> names = [] {
        // Close-ups per slot: three for slots 1 to 7, four for 8 and 9, twelve for 10.
        constexpr std::array<int, kSlotCount> perSlot{3, 3, 3, 3, 3, 3, 3, 4, 4, 12};
        std::vector<std::string> all;
        for (int slot = 1; slot <= kSlotCount; ++slot)
            for (int k = 1; k <= perSlot[static_cast<size_t>(slot - 1)]; ++k)
                all.push_back("ITEM" + std::to_string(slot) + "_" + std::to_string(k));
        return all;
    }();
    // 7 x 3 + 2 x 4 + 12 = 41.
    assert(names.size() == static_cast<size_t>(kCloseUpCount));
    return names;
}

int CloseUpIndex(const std::string& name) {
    const auto& names = CloseUpNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

void ShowStage(engine::GameObject* panelRooms, int stage) {
    if (panelRooms) panelRooms->SetLocalPosition({StageX(stage), 0, 0});
}

void ShowCloseUp(engine::GameObject* panelItems, int index) {
    if (panelItems) panelItems->SetLocalPosition({CloseUpX(index), 0, 0});
}

}  // namespace game::room
