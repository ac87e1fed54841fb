// The inventory bar's slot taps and selection frames, and the close control of the close-up
// viewer. The selection is flags 11 to 20; at most one slot is selected.
#pragma once

#include <array>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class ItemWaku : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ItemWaku>& c);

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
    engine::GameObject* PanelItems = nullptr;

    void Awake() override;

    // ITEM01waku..ITEM10waku, ITEM01wakuON.., ITEM01wakuOFF.. for slot 1 to 10.
    void TapSlot(int slot);
    void SelectSlot(int slot);
    void DeselectSlot(int slot);
    void ITEM_CLOSE();

private:
    engine::GameObject* Waku(int slot) const;
    void HideAllFrames();
    static void ClearSelection();
};

}  // namespace game
