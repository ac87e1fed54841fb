// The slot icons of the inventory bar, recomputed from the flags every frame so that a continued
// game looks right in its first frame. IconShowDel decides whether each slot's icon shows;
// ItemIcon uncovers the picture of the slot's latest item by hiding the layers above it.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

// ---- IconShowDel: a slot's icon shows while its slot is held and not spent.
class IconShowDel : public engine::Component {
public:
    static void Describe(engine::ClassInfo<IconShowDel>& c);

    engine::GameObject* Item1 = nullptr;
    engine::GameObject* Item2 = nullptr;
    engine::GameObject* Item3 = nullptr;
    engine::GameObject* Item4 = nullptr;
    engine::GameObject* Item5 = nullptr;
    engine::GameObject* Item6 = nullptr;
    engine::GameObject* Item7 = nullptr;
    engine::GameObject* Item8 = nullptr;
    engine::GameObject* Item9 = nullptr;
    engine::GameObject* Item10 = nullptr;

    void Update() override;
    // Icon1SD..Icon10SD.
    void RefreshSlot(int slot);
};

// ---- ItemIcon: the picture layers of the slot icons.
class ItemIcon : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ItemIcon>& c);

    engine::GameObject* Icon1_1 = nullptr;
    engine::GameObject* Icon1_2 = nullptr;
    engine::GameObject* Icon2_1 = nullptr;
    engine::GameObject* Icon3_1 = nullptr;
    engine::GameObject* Icon4_1 = nullptr;
    engine::GameObject* Icon4_2 = nullptr;
    engine::GameObject* Icon5_1 = nullptr;
    engine::GameObject* Icon6_1 = nullptr;
    engine::GameObject* Icon9_1 = nullptr;
    engine::GameObject* Icon10_1 = nullptr;
    engine::GameObject* Icon10_2 = nullptr;

    void Update() override;
    // ITEM1_1, ITEM1_2, ... one per layer, in refresh order.
    void RefreshLayer(int layer);
};

}  // namespace game
