// The room controller: the stage handlers STAGE001..STAGE210, the navigation handlers
// (LRbox*, Idou01zorl..Idou36zorl), the item pickups and uses, the 41 close-up operations, Save
// and the two endings. The handlers are decision rows over game flags; the tables live in the
// topic files beside this one and are registered by name in Describe.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "game/items/slot_frames.h"

namespace game {

class Moves : public engine::Component, public SlotFrames {
public:
    static void Describe(engine::ClassInfo<Moves>& c);

    engine::GameObject* PanelRooms = nullptr;
    engine::GameObject* PanelItems = nullptr;

    void Awake() override;

    void ShowStage(int stage);
    void ShowCloseUp(int index);
    // Marks slot N's item used up: spent flag set, selection cleared, frame hidden.
    void SpendSlot(int slot);

    void Save();
    void GameEnding1();
    void GameEnding2();

private:
    void LeaveFor(const char* scene);
};

namespace room {
// Registration of each topic's handler family (navigation, pickups and uses).
void DescribeNavigation(engine::ClassInfo<Moves>& c);
void DescribeItemHandlers(engine::ClassInfo<Moves>& c);
}  // namespace room

}  // namespace game
