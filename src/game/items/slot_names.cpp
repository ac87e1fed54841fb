/*
 * Builds a slot's spoken name at the moment it is asked for. NameSlot installs a callback on the
 * button; a call to it finds the slot's item object, works out which picture is on top and borrows
 * the caption of the close-up with that name. The name itself isn't cached, so it follows item,
 * selection flag and language.
 */
#include "game/items/slot_names.h"

#include <string>

#include "engine/access_tree.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/state/flags.h"

namespace game {

namespace {

// "ITEMn_k" for the icon layer on top in the slot's item object: the last active "Iconn_k"
// child, else the base picture, which is the slot's last item.
std::string ShownItem(const engine::GameObject& item, int slot) {
    // The closing underscore keeps slots apart: "Icon1_" doesn't match "Icon10_2".
    const std::string prefix = "Icon" + std::to_string(slot) + "_";
    std::string shown;
    int layers = 0;
    for (const auto& child : item.Children()) {
        if (child->Name().rfind(prefix, 0) != 0) continue;
        ++layers;
        // A later active child overwrites an earlier one; "Icon3_2" leaves "3_2".
        if (child->ActiveSelf()) shown = child->Name().substr(4);
    }
    // With Icon3_1 and Icon3_2 both inactive, two layers are counted and the result is "ITEM3_3".
    if (shown.empty()) shown = std::to_string(slot) + "_" + std::to_string(layers + 1);
    return "ITEM" + shown;
}

const char* Selected(engine::Language l) {
    switch (l) {
        case engine::Language::Japanese: return "、選択中";
        case engine::Language::Korean: return ", 선택됨";
        case engine::Language::ChineseTraditional: return "，已選取";
        default: return ", selected";
    }
}

}  // namespace

void NameSlot(engine::Button& button, int slot) {
    engine::Ref<engine::GameObject> object(&button.gameObject());
    engine::Ref<engine::Button> self(&button);
    button.describe = [object, self, slot](engine::Language l) -> std::string {
        engine::GameObject* o = object.Get();
        engine::Button* b = self.Get();
        if (!o || !b) return "";
        const size_t i = engine::LabelIndex(l);
        std::string name = i < b->label.size() ? b->label[i] : "Slot " + std::to_string(slot);
        const engine::GameObject* item = o->Find("Item" + std::to_string(slot));
        // An empty slot gets its plain name, even if its selection flag is set.
        if (!item || !item->ActiveSelf()) return name;
        std::string caption;
        if (const engine::GameObject* closeup = o->engine().FindByName(ShownItem(*item, slot)))
            if (const engine::GameObject* c = closeup->Find("Caption"))
                if (auto* t = c->GetComponent<engine::Text>()) caption = t->GetText();
        if (!caption.empty()) name += ": " + caption;
        if (flag::IsSet(flag::Selected(slot))) name += Selected(l);
        return name;
    };
}

}  // namespace game
