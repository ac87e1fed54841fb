// The inventory bar's slot taps and selection frames, and the close control of the close-up
// viewer. The selection is flags 11 to 20; at most one slot is selected.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "game/items/slot_frames.h"

namespace game {

class ItemWaku : public engine::Component, public SlotFrames {
public:
    static void Describe(engine::ClassInfo<ItemWaku>& c);

    engine::GameObject* PanelItems = nullptr;

    void Awake() override;

    // ITEM01waku..ITEM10waku, ITEM01wakuON.., ITEM01wakuOFF.. for slot 1 to 10.
    void TapSlot(int slot);
    void SelectSlot(int slot);
    void DeselectSlot(int slot);
    void ITEM_CLOSE();

private:
    void HideAllFrames();
    static void ClearSelection();
};

}  // namespace game
