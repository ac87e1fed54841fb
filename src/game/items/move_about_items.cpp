/*
 * Picks the close-up for the chosen inventory slot and shows it on PanelItems. OpenItem stops
 * unless the slot's selected flag is set, then scans a fixed table for the row whose flag tests
 * hold and turns that row's name into an index. ShowCloseUp takes the index from there, or
 * straight from a handler registered under a close-up's name. The object itself keeps no record of
 * what is open.
 */
#include "game/items/move_about_items.h"

#include <string>
#include <vector>

#include "game/room/decision_rows.h"
#include "game/room/strips.h"

namespace game {

namespace {

using namespace flag;

struct OpenRow {
    int slot;
    std::vector<Test> when;  // the slot's selected flag is tested first, for every row
    const char* closeUp;
};

// The rows of one slot exclude each other. Taken flags in an unexpected combination (10.3 before
// 10.2, 4.3 before 4.2) match no row, and nothing opens.
const std::vector<OpenRow>& Rows() {
    // Built once, on the first call, then shared. With 4.1 and 4.2 taken but not 4.3, only the
    // "ITEM4_2" row of slot 4 holds.
    static const std::vector<OpenRow> rows = {
        {1, {{kTaken1_1}, Not(kTaken1_2), Not(kTaken1_3)}, "ITEM1_1"},
        {1, {{kTaken1_1}, {kTaken1_2}, Not(kTaken1_3)}, "ITEM1_2"},
        {1, {{kTaken1_1}, {kTaken1_2}, {kTaken1_3}}, "ITEM1_3"},
        {2, {{kTaken2_1}, Not(kTaken2_2)}, "ITEM2_1"},
        {2, {{kTaken2_1}, {kTaken2_2}}, "ITEM2_2"},
        {3, {{kTaken3_1}, Not(kTaken3_2)}, "ITEM3_1"},
        {3, {{kTaken3_1}, {kTaken3_2}}, "ITEM3_2"},
        {4, {{kTaken4_1}, Not(kTaken4_2), Not(kTaken4_3)}, "ITEM4_1"},
        {4, {{kTaken4_1}, {kTaken4_2}, Not(kTaken4_3)}, "ITEM4_2"},
        {4, {{kTaken4_1}, {kTaken4_2}, {kTaken4_3}}, "ITEM4_3"},
        {5, {{kTaken5_1}, Not(kItem5_1Lit)}, "ITEM5_1"},
        {5, {{kTaken5_1}, {kItem5_1Lit}}, "ITEM5_2"},
        {6, {{kTaken6_1}, Not(kTaken6_2)}, "ITEM6_1"},
        {6, {{kTaken6_1}, {kTaken6_2}}, "ITEM6_2"},
        {7, {{kTaken7_1}}, "ITEM7_1"},
        {8, {{kTaken8_1}}, "ITEM8_1"},
        {9, {{kTaken9_1}, Not(kTaken9_2)}, "ITEM9_1"},
        {9, {{kTaken9_1}, {kTaken9_2}}, "ITEM9_2"},
        {10, {{kTaken10_1}, Not(kItem10_1Opened), Not(kTaken10_2), Not(kTaken10_3)}, "ITEM10_1"},
        {10, {{kTaken10_1}, {kItem10_1Opened}, Not(kTaken10_2), Not(kTaken10_3)}, "ITEM10_2"},
        {10, {{kTaken10_1}, {kItem10_1Opened}, {kTaken10_2}, Not(kTaken10_3)}, "ITEM10_3"},
        {10, {{kTaken10_1}, {kItem10_1Opened}, {kTaken10_2}, {kTaken10_3}}, "ITEM10_4"},
    };
    return rows;
}

}  // namespace

void MoveAboutItems::Describe(engine::ClassInfo<MoveAboutItems>& c) {
    c.field("PanelItems", &MoveAboutItems::PanelItems);
    for (int slot = 1; slot <= room::kSlotCount; ++slot)
        c.handler("OpenItem" + std::to_string(slot),
                  std::function<void(MoveAboutItems&)>([slot](MoveAboutItems& m) { m.OpenItem(slot); }));
    const auto& closeUps = room::CloseUpNames();
    for (size_t i = 0; i < closeUps.size(); ++i) {
        // The position in CloseUpNames is the index passed on, so the order of that list decides
        // which close-up a name shows.
        const int index = static_cast<int>(i);
        c.handler(closeUps[i],
                  std::function<void(MoveAboutItems&)>([index](MoveAboutItems& m) { m.ShowCloseUp(index); }));
    }
}

void MoveAboutItems::OpenItem(int slot) {
    if (!IsSet(Selected(slot))) return;
    for (const auto& row : Rows()) {
        // Rows of one slot exclude each other, so their order does not affect the result and the
        // first match can end the search.
        if (row.slot != slot || !room::AllHold(row.when)) continue;
        ShowCloseUp(room::CloseUpIndex(row.closeUp));
        return;
    }
}

void MoveAboutItems::ShowCloseUp(int index) { room::ShowCloseUp(PanelItems, index); }

}  // namespace game
