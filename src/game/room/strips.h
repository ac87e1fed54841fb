// Moving the two strips of the room (their geometry is in room_facts.h). Every class that moves
// a strip goes through these, so all copies of a stage land alike.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/class_info.h"
#include "engine/game_object.h"
#include "game/room/room_facts.h"

namespace game::room {

// "STAGE" and the number in three digits.
std::string StageName(int stage);
// ITEM1_1 ... ITEM10_12, in strip order.
const std::vector<std::string>& CloseUpNames();
// Index on the strip of a close-up name; -1 for a name that is not one.
int CloseUpIndex(const std::string& name);

void ShowStage(engine::GameObject* panelRooms, int stage);
void ShowCloseUp(engine::GameObject* panelItems, int index);
inline void CloseCloseUps(engine::GameObject* panelItems) {
    if (panelItems) panelItems->SetLocalPosition({kClosedX, 0, 0});
}

// The STAGEnnn handlers a lock or sequence carries for its own views, each moving the class's
// PanelRooms field.
template <class T>
void DescribeStageHandlers(engine::ClassInfo<T>& c, std::initializer_list<int> stages) {
    for (int stage : stages)
        c.handler(StageName(stage), std::function<void(T&)>([stage](T& t) { ShowStage(t.PanelRooms, stage); }));
}

}  // namespace game::room
