#include "game/room/moves.h"

#include <array>

#include "game/room/strips.h"
#include "game/state/flags.h"
#include "game/state/progress_store.h"

namespace game {

void Moves::Describe(engine::ClassInfo<Moves>& c) {
    c.field("PanelRooms", &Moves::PanelRooms);
    c.field("PanelItems", &Moves::PanelItems);
    c.field("Waku1", &Moves::Waku1);
    c.field("Waku2", &Moves::Waku2);
    c.field("Waku3", &Moves::Waku3);
    c.field("Waku4", &Moves::Waku4);
    c.field("Waku5", &Moves::Waku5);
    c.field("Waku6", &Moves::Waku6);
    c.field("Waku7", &Moves::Waku7);
    c.field("Waku8", &Moves::Waku8);
    c.field("Waku9", &Moves::Waku9);
    c.field("Waku10", &Moves::Waku10);

    for (int stage = 1; stage <= room::kStageCount; ++stage)
        c.handler(room::StageName(stage), std::function<void(Moves&)>([stage](Moves& m) { m.ShowStage(stage); }));
    const auto& closeUps = room::CloseUpNames();
    for (size_t i = 0; i < closeUps.size(); ++i) {
        int index = static_cast<int>(i);
        c.handler(closeUps[i], std::function<void(Moves&)>([index](Moves& m) { m.ShowCloseUp(index); }));
    }
    room::DescribeNavigation(c);
    room::DescribeItemHandlers(c);
    c.handler("Save", &Moves::Save);
    c.handler("GameEnding1", &Moves::GameEnding1);
    c.handler("GameEnding2", &Moves::GameEnding2);
}

// The switch of Idou05zorl holds only while the room stays loaded, also after a continue.
void Moves::Awake() { flag::Clear(flag::kSwitchOn); }

void Moves::ShowStage(int stage) { room::ShowStage(PanelRooms, stage); }
void Moves::ShowCloseUp(int index) { room::ShowCloseUp(PanelItems, index); }

engine::GameObject* Moves::Waku(int slot) const {
    static constexpr std::array<engine::GameObject* Moves::*, 10> frames{
        &Moves::Waku1, &Moves::Waku2, &Moves::Waku3, &Moves::Waku4, &Moves::Waku5,
        &Moves::Waku6, &Moves::Waku7, &Moves::Waku8, &Moves::Waku9, &Moves::Waku10};
    return this->*frames.at(static_cast<size_t>(slot - 1));
}

void Moves::SpendSlot(int slot) {
    flag::Set(flag::Spent(slot));
    flag::Clear(flag::Selected(slot));
    if (engine::GameObject* frame = Waku(slot)) frame->SetActive(false);
}

void Moves::Save() { SaveGameFlags(); }

}  // namespace game
