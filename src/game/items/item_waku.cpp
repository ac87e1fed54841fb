/*
 * Handles the inventory slots' taps, keeping at most one slot selected. The selection lives in the
 * flags and the frames mirror it, so the methods here change both together. A tap enters through
 * TapSlot, which toggles by way of SelectSlot or DeselectSlot; those two also have handler names
 * of their own. Awake and ITEM_CLOSE put everything back to unselected.
 */
#include "game/items/item_waku.h"

#include <cstdio>
#include <string>

#include "game/items/slot_names.h"
#include "game/presentation/play_se.h"
#include "game/presentation/sounds.h"
#include "game/room/strips.h"
#include "game/state/flags.h"

namespace game {

namespace {

std::string SlotHandler(int slot, const char* suffix) {
    // The slot is padded to two digits: slot 3 with "ON" gives ITEM03wakuON, slot 10 gives
    // ITEM10wakuON.
    char name[32];
    std::snprintf(name, sizeof name, "ITEM%02dwaku%s", slot, suffix);
    return name;
}

}  // namespace

void ItemWaku::Describe(engine::ClassInfo<ItemWaku>& c) {
    DescribeFrames(c);
    for (int slot = 1; slot <= room::kSlotCount; ++slot) {
        // The slot is captured by value, so each handler keeps its own number after the loop has
        // moved on.
        c.handler(SlotHandler(slot, ""), std::function<void(ItemWaku&)>([slot](ItemWaku& w) { w.TapSlot(slot); }));
        c.handler(SlotHandler(slot, "ON"), std::function<void(ItemWaku&)>([slot](ItemWaku& w) { w.SelectSlot(slot); }));
        c.handler(SlotHandler(slot, "OFF"),
                  std::function<void(ItemWaku&)>([slot](ItemWaku& w) { w.DeselectSlot(slot); }));
    }
    c.field("PanelItems", &ItemWaku::PanelItems);
    c.handler("ITEM_CLOSE", &ItemWaku::ITEM_CLOSE);
}

// The stored selection never survives a load of the room.
void ItemWaku::Awake() {
    HideAllFrames();
    ClearSelection();
    for (int slot = 1; slot <= room::kSlotCount; ++slot)
        if (engine::GameObject* frame = Waku(slot); frame && frame->Parent())
            if (auto* button = frame->Parent()->GetComponent<engine::Button>()) NameSlot(*button, slot);
}

void ItemWaku::HideAllFrames() {
    for (int slot = 1; slot <= room::kSlotCount; ++slot) ShowFrame(slot, false);
}

void ItemWaku::ClearSelection() {
    for (int slot = 1; slot <= room::kSlotCount; ++slot) flag::Clear(flag::Selected(slot));
}

void ItemWaku::TapSlot(int slot) {
    // An empty or used-up slot ignores the tap without a sound.
    const bool usable = flag::IsSet(flag::Held(slot)) && !flag::IsSet(flag::Spent(slot));
    if (!usable) return;
    // Slot 1 has always been silent; the other nine click.
    const bool clicks = slot != 1;
    if (!flag::IsSet(flag::Selected(slot))) {
        if (clicks) PlaySE(sound::kWindow);
        SelectSlot(slot);
    } else {
        if (clicks) PlaySE(sound::kWindow);
        DeselectSlot(slot);
    }
}

void ItemWaku::SelectSlot(int slot) {
    // One pass drops the old choice and makes the new one: going from slot 2 to 5 turns off slot
    // 2's flag and frame and turns on slot 5's.
    for (int other = 1; other <= room::kSlotCount; ++other) {
        flag::Set(flag::Selected(other), other == slot);
        ShowFrame(other, other == slot);
    }
}

void ItemWaku::DeselectSlot(int slot) {
    flag::Clear(flag::Selected(slot));
    ShowFrame(slot, false);
}

// Closing also drops the selection, so a close-up opened next, with no slot chosen since, shows
// the pick-up face.
void ItemWaku::ITEM_CLOSE() {
    PlaySE(sound::kWindow);
    room::CloseCloseUps(PanelItems);
    ClearSelection();
    HideAllFrames();
}

}  // namespace game
