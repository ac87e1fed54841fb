// The ten selection frames of the inventory bar, Waku1 to Waku10, as fields of the classes that
// switch them (ItemWaku, and Moves when a use spends the slot's item).
#pragma once

#include <array>
#include <string>

#include "engine/class_info.h"
#include "engine/game_object.h"
#include "game/room/room_facts.h"

namespace game {

struct SlotFrames {
    engine::GameObject* Waku1 = nullptr;
    engine::GameObject* Waku2 = nullptr;
    engine::GameObject* Waku3 = nullptr;
    engine::GameObject* Waku4 = nullptr;
    engine::GameObject* Waku5 = nullptr;
    engine::GameObject* Waku6 = nullptr;
    engine::GameObject* Waku7 = nullptr;
    engine::GameObject* Waku8 = nullptr;
    engine::GameObject* Waku9 = nullptr;
    engine::GameObject* Waku10 = nullptr;

    static constexpr std::array<engine::GameObject* SlotFrames::*, room::kSlotCount> kFrames{
        &SlotFrames::Waku1, &SlotFrames::Waku2, &SlotFrames::Waku3, &SlotFrames::Waku4, &SlotFrames::Waku5,
        &SlotFrames::Waku6, &SlotFrames::Waku7, &SlotFrames::Waku8, &SlotFrames::Waku9, &SlotFrames::Waku10};

    // Slot 1 to 10; null when the scene left it empty.
    engine::GameObject* Waku(int slot) const { return this->*kFrames.at(static_cast<size_t>(slot - 1)); }
    void ShowFrame(int slot, bool shown) const {
        if (engine::GameObject* frame = Waku(slot)) frame->SetActive(shown);
    }

    template <class T>
    static void DescribeFrames(engine::ClassInfo<T>& c) {
        for (int slot = 1; slot <= room::kSlotCount; ++slot)
            c.field("Waku" + std::to_string(slot),
                    static_cast<engine::GameObject* T::*>(kFrames[static_cast<size_t>(slot - 1)]));
    }
};

}  // namespace game
