/*
 * Registers the room controller's fields and handlers and passes its view, close-up and save
 * requests on to shared functions. Most handlers are generated from numbers or name lists, so
 * scenes reach them by text name.
 */
#include "game/room/moves.h"

#include "game/room/strips.h"
#include "game/state/flags.h"
#include "game/state/progress_store.h"

namespace game {

void Moves::Describe(engine::ClassInfo<Moves>& c) {
    c.field("PanelRooms", &Moves::PanelRooms);
    c.field("PanelItems", &Moves::PanelItems);
    DescribeFrames(c);

    for (int stage = 1; stage <= room::kStageCount; ++stage)
        c.handler(room::StageName(stage), std::function<void(Moves&)>([stage](Moves& m) { m.ShowStage(stage); }));
    const auto& closeUps = room::CloseUpNames();
    for (size_t i = 0; i < closeUps.size(); ++i) {
        int index = static_cast<int>(i);
        // The position in CloseUpNames is the index that ShowCloseUp receives, so the order of
        // that list matters.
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

// The taken flag stays set; a later pickup for the same slot clears the spent flag again.
void Moves::SpendSlot(int slot) {
    flag::Set(flag::Spent(slot));
    flag::Clear(flag::Selected(slot));
    ShowFrame(slot, false);
}

void Moves::Save() { SaveGameFlags(); }

}  // namespace game
