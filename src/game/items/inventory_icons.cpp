/*
 * Sets the visibility of the inventory pictures from the game flags, through two independent
 * components. IconShowDel works out shown or hidden afresh on each refresh, so an icon follows its
 * flags in either direction. ItemIcon goes through a table of layers and, with one exception, only
 * hides them. In both, Update and the named handlers share one refresh method, so a handler gives
 * the same result as the next frame would.
 */
#include "game/items/inventory_icons.h"

#include <array>
#include <string>

#include "game/state/flags.h"

namespace game {

// ---- IconShowDel

namespace {
// Indexed by slot - 1 without a bounds check, so it needs an entry for each of the kSlotCount
// slots.
constexpr std::array<engine::GameObject* IconShowDel::*, 10> kSlotIcons{
    &IconShowDel::Item1, &IconShowDel::Item2, &IconShowDel::Item3, &IconShowDel::Item4, &IconShowDel::Item5,
    &IconShowDel::Item6, &IconShowDel::Item7, &IconShowDel::Item8, &IconShowDel::Item9, &IconShowDel::Item10};
}  // namespace

void IconShowDel::Describe(engine::ClassInfo<IconShowDel>& c) {
    for (int slot = 1; slot <= room::kSlotCount; ++slot) {
        c.field("Item" + std::to_string(slot), kSlotIcons[static_cast<size_t>(slot - 1)]);
        // The slot is captured by value, as the loop variable is gone by the time the handler
        // runs.
        c.handler("Icon" + std::to_string(slot) + "SD",
                  std::function<void(IconShowDel&)>([slot](IconShowDel& d) { d.RefreshSlot(slot); }));
    }
}

void IconShowDel::Update() {
    for (int slot = 1; slot <= room::kSlotCount; ++slot) RefreshSlot(slot);
}

void IconShowDel::RefreshSlot(int slot) {
    engine::GameObject* icon = this->*kSlotIcons[static_cast<size_t>(slot - 1)];
    if (icon) icon->SetActive(flag::IsSet(flag::Held(slot)) && !flag::IsSet(flag::Spent(slot)));
}

// ---- ItemIcon

namespace {

struct Layer {
    const char* name;  // the field and its handler share it, without the "Icon"/"ITEM" prefix
    engine::GameObject* ItemIcon::*field;
    int hiddenBy;  // the taken flag of the item that lies beneath
};

// Refresh order. Slot 5's layer follows the lit state of item 5.1 both ways.
constexpr std::array<Layer, 11> kLayers{{
    {"1_1", &ItemIcon::Icon1_1, flag::kTaken1_2},
    {"1_2", &ItemIcon::Icon1_2, flag::kTaken1_3},
    {"2_1", &ItemIcon::Icon2_1, flag::kTaken2_2},
    {"3_1", &ItemIcon::Icon3_1, flag::kTaken3_2},
    {"4_1", &ItemIcon::Icon4_1, flag::kTaken4_2},
    {"4_2", &ItemIcon::Icon4_2, flag::kTaken4_3},
    {"5_1", &ItemIcon::Icon5_1, flag::kItem5_1Lit},
    {"6_1", &ItemIcon::Icon6_1, flag::kTaken6_2},
    {"9_1", &ItemIcon::Icon9_1, flag::kTaken9_2},
    {"10_1", &ItemIcon::Icon10_1, flag::kTaken10_2},
    {"10_2", &ItemIcon::Icon10_2, flag::kTaken10_3},
}};
// Zero-based index of the "5_1" row; it has to follow that row if the table is reordered.
constexpr size_t kTwoWayLayer = 6;

}  // namespace

void ItemIcon::Describe(engine::ClassInfo<ItemIcon>& c) {
    for (size_t i = 0; i < kLayers.size(); ++i) {
        const int layer = static_cast<int>(i);
        c.field(std::string("Icon") + kLayers[i].name, kLayers[i].field);
        c.handler(std::string("ITEM") + kLayers[i].name,
                  std::function<void(ItemIcon&)>([layer](ItemIcon& icon) { icon.RefreshLayer(layer); }));
    }
}

void ItemIcon::Update() {
    for (size_t i = 0; i < kLayers.size(); ++i) RefreshLayer(static_cast<int>(i));
}

// Layers come off in turn: kTaken1_2 hides Icon1_1, then kTaken1_3 hides Icon1_2. A one-way layer
// is not shown again here if its flag clears; only Icon5_1 returns, when kItem5_1Lit is cleared.
void ItemIcon::RefreshLayer(int layer) {
    const Layer& l = kLayers.at(static_cast<size_t>(layer));
    engine::GameObject* picture = this->*l.field;
    if (!picture) return;
    const bool covered = flag::IsSet(l.hiddenBy);
    if (static_cast<size_t>(layer) == kTwoWayLayer)
        picture->SetActive(!covered);
    else if (covered)
        picture->SetActive(false);
}

}  // namespace game
