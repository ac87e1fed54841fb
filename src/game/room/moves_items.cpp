// Item pickups and uses. A pickup tests nothing: the stage variants keep its hot spot out of
// reach once it has been taken. A use acts only with its slot selected and its item taken (and
// any further tests of its row); otherwise it returns silently.
#include <string>
#include <vector>

#include "game/presentation/play_se.h"
#include "game/room/decision_rows.h"
#include "game/room/moves.h"
#include "game/room/strips.h"

namespace game::room {

namespace {

using namespace flag;

struct Pickup {
    const char* name;
    std::vector<int> sets;
    std::vector<int> clears;
    const char* closeUp;
    int stage;  // kViewStays: the room view stays
};

const std::vector<Pickup>& Pickups() {
    // The first item of a slot sets its held flag; a later one clears the slot's spent flag.
    static const std::vector<Pickup> table = {
        {"Item1get1zorl", {kTaken1_1, Held(1)}, {}, "ITEM1_1", 15},
        {"Item1get2zorl", {kTaken1_2}, {Spent(1)}, "ITEM1_2", 15},
        {"Item1get3zorl", {kTaken1_3}, {Spent(1)}, "ITEM1_3", 50},
        {"Item2get1zorl", {Held(2), kTaken2_1}, {}, "ITEM2_1", 4},
        {"Item2get2zorl", {kTaken2_2}, {Spent(2)}, "ITEM2_2", 44},
        {"Item3get1zorl", {kTaken3_1, Held(3)}, {}, "ITEM3_1", 66},
        {"Item3get2zorl", {kTaken3_2}, {Spent(3)}, "ITEM3_2", 111},
        {"Item4get1zorl", {Held(4), kTaken4_1}, {}, "ITEM4_1", 74},
        {"Item4get2zorl", {kTaken4_2}, {Spent(4)}, "ITEM4_2", 74},
        {"Item4get3zorl", {kTaken4_3}, {Spent(4)}, "ITEM4_3", 130},
        {"Item5get1zorl", {Held(5), kTaken5_1}, {}, "ITEM5_1", 153},
        {"Item6get1zorl", {Held(6), kTaken6_1}, {}, "ITEM6_1", 55},
        {"Item6get2zorl", {kTaken6_2}, {Spent(6)}, "ITEM6_2", 117},
        {"Item7get1zorl", {Held(7), kTaken7_1}, {}, "ITEM7_1", 63},
        {"Item8get1zorl", {Held(8), kTaken8_1}, {}, "ITEM8_1", 69},
        {"Item9get1zorl", {Held(9), kTaken9_1}, {}, "ITEM9_1", 48},
        {"Item9get2zorl", {kTaken9_2}, {Spent(9)}, "ITEM9_2", 158},
        {"Item10get1zorl", {Held(10), kTaken10_1}, {}, "ITEM10_1", 149},
        {"Item10get2zorl", {kTaken10_2}, {Spent(10)}, "ITEM10_3", kViewStays},
        {"Item10get3zorl", {kTaken10_3}, {Spent(10)}, "ITEM10_4", 106},
    };
    return table;
}

enum class Shows { Stage, CloseUp, ViewStays, Placement };

struct Use {
    Use(const char* handler, std::vector<Test> tests, int effect, int spends, std::vector<int> plays, Shows result,
        int shownStage = 0, const char* shownCloseUp = nullptr, std::vector<int> others = {})
        : name(handler), when(std::move(tests)), sets(effect), spendsSlot(spends), sounds(std::move(plays)),
          shows(result), stage(shownStage), closeUp(shownCloseUp), otherPlacements(std::move(others)) {}
    const char* name;
    std::vector<Test> when;
    int sets;        // effect flag, 0 for none
    int spendsSlot;  // 0: the slot stays selected
    std::vector<int> sounds;
    Shows shows;
    int stage;
    const char* closeUp;
    std::vector<int> otherPlacements;  // placements: the other two placement flags
};

const std::vector<Use>& Uses() {
    static const std::vector<Use> table = {
        {"Item1use1zorl", {{Selected(1)}, {kTaken1_2}}, kItem1_2Spent, 1, {4}, Shows::Stage, 83},
        {"Item1use2zorl", {{Selected(1)}, {kTaken1_3}}, 0, 0, {4}, Shows::Stage, 88},
        {"Item1use3zorl", {{Selected(1)}, {kTaken1_2}, Not(kTaken1_3)}, 0, 0, {4}, Shows::Stage, 133},
        {"Item1use4zorl", {{Selected(1)}, {kTaken1_1}}, kItem1_1Spent, 1, {4}, Shows::Stage, 152},
        {"Item2use1zorl", {{Selected(2)}, {kTaken2_1}}, kItem2_1Spent, 2, {1}, Shows::Stage, 38},
        {"Item2use2zorl", {{Selected(2)}, {kTaken2_2}}, kItem2_2Used, 0, {34}, Shows::Stage, 136},
        {"Item3use1zorl", {{Selected(3)}, {kTaken3_2}}, kItem3_2Spent, 3, {23}, Shows::Stage, 98},
        {"Item3use2zorl", {{Selected(3)}, {kTaken3_1}}, kPlaced3_1, 3, {}, Shows::Placement, 0, nullptr,
         {kPlaced6_1, kPlaced10_2}},
        {"Item4use1zorl", {{Selected(4)}, {kTaken4_1}, Not(kTaken4_2), Not(kTaken4_3)}, kItem4_1Or9_1Used, 0, {1},
         Shows::Stage, 23},
        {"Item4use2zorl", {{Selected(4)}, {kTaken4_3}}, kItem4_3Used, 0, {9, 14}, Shows::Stage, 47},
        {"Item4use3zorl", {{Selected(4)}, {kTaken4_2}}, kItem4_2Spent, 4, {1, 32}, Shows::Stage, 128},
        {"Item5use1zorl", {{Selected(5)}, {kTaken5_1}, Not(kItem5_1Spent)}, kItem5_1Spent, 5, {26}, Shows::ViewStays},
        {"Item5use2zorl", {{Selected(5)}, {kTaken5_1}, Not(kItem5_1Spent)}, kItem5_1Spent, 5, {26}, Shows::Stage, 107},
        {"Item5use3zorl", {{Selected(5)}, {kTaken5_1}, Not(kItem5_1Lit), Not(kSequence5Done)}, kItem5_1Lit, 0, {1},
         Shows::CloseUp, 0, "ITEM5_2"},
        {"Item6use1zorl", {{Selected(6)}, {kTaken6_2}}, kItem6_2Spent, 6, {23}, Shows::Stage, 91},
        {"Item6use2zorl", {{Selected(6)}, {kTaken6_1}}, kPlaced6_1, 6, {}, Shows::Placement, 0, nullptr,
         {kPlaced3_1, kPlaced10_2}},
        {"Item7use1zorl", {{Selected(7)}, {kTaken7_1}}, kItem7_1Used, 0, {9}, Shows::Stage, 10},
        {"Item8use1zorl", {{Selected(8)}, {kTaken8_1}, Not(kItem10_1Opened)}, kItem10_1Opened, 0, {1},
         Shows::CloseUp, 0, "ITEM10_2"},
        {"Item9use1zorl", {{Selected(9)}, {kTaken9_1}}, kItem4_1Or9_1Used, 0, {1}, Shows::Stage, 23},
        {"Item10use1zorl", {{Selected(10)}, {kTaken10_3}}, kItem10_3InPlace, 10, {31}, Shows::Stage, 120},
        {"Item10use2zorl", {{Selected(10)}, {kTaken10_2}}, kPlaced10_2, 10, {}, Shows::Placement, 0, nullptr,
         {kPlaced6_1, kPlaced3_1}},
    };
    return table;
}

void Take(Moves& m, const Pickup& p) {
    for (int n : p.sets) Set(n);
    for (int n : p.clears) Clear(n);
    PlaySE(1);
    m.ShowCloseUp(CloseUpIndex(p.closeUp));
    if (p.stage != kViewStays) m.ShowStage(p.stage);
}

void Apply(Moves& m, const Use& u) {
    if (!AllHold(u.when)) return;
    // Whether this placement completes the three must be read before its own flag is set.
    const bool thirdPlacement =
        u.shows == Shows::Placement && IsSet(u.otherPlacements[0]) && IsSet(u.otherPlacements[1]);
    if (u.sets) Set(u.sets);
    if (u.spendsSlot) m.SpendSlot(u.spendsSlot);
    switch (u.shows) {
        case Shows::Stage:
            for (int s : u.sounds) PlaySE(s);
            m.ShowStage(u.stage);
            break;
        case Shows::CloseUp:
            for (int s : u.sounds) PlaySE(s);
            m.ShowCloseUp(CloseUpIndex(u.closeUp));
            break;
        case Shows::ViewStays:
            for (int s : u.sounds) PlaySE(s);
            break;
        case Shows::Placement:
            PlaySE(thirdPlacement ? 4 : 1);
            if (thirdPlacement) m.ShowStage(157);
            break;
    }
}

}  // namespace

void DescribeItemHandlers(engine::ClassInfo<Moves>& c) {
    for (const auto& p : Pickups()) {
        const Pickup* row = &p;
        c.handler(p.name, std::function<void(Moves&)>([row](Moves& m) { Take(m, *row); }));
    }
    for (const auto& u : Uses()) {
        const Use* row = &u;
        c.handler(u.name, std::function<void(Moves&)>([row](Moves& m) { Apply(m, *row); }));
    }
}

}  // namespace game::room
