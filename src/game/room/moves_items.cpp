// Item pickups and uses. A pickup tests nothing: the stage variants keep its hot spot out of
// reach once it has been taken. A use acts only with its slot selected and its item taken (and
// any further tests of its row); otherwise it returns silently.
#include <string>
#include <vector>

#include "game/presentation/play_se.h"
#include "game/presentation/sounds.h"
#include "game/room/decision_rows.h"
#include "game/room/moves.h"
#include "game/room/strips.h"

namespace game::room {

namespace {

using namespace flag;

// One pickup as constant data that Take carries out. The order inside sets does not matter,
// because Take writes both flags before it shows anything and PickupTakes finds the taken flag by
// its range.
struct Pickup {
    const char* name;
    Few<int, 2> sets{};
    Few<int, 1> clears{};
    const char* closeUp = nullptr;
    int stage = kViewStays;  // or the stage shown
};

// The first item of a slot sets its held flag; a later one clears the slot's spent flag.
constexpr Pickup kPickups[] = {
    {.name = "Item1get1zorl", .sets = {kTaken1_1, Held(1)}, .closeUp = "ITEM1_1", .stage = 15},
    {.name = "Item1get2zorl", .sets = {kTaken1_2}, .clears = {Spent(1)}, .closeUp = "ITEM1_2", .stage = 15},
    {.name = "Item1get3zorl", .sets = {kTaken1_3}, .clears = {Spent(1)}, .closeUp = "ITEM1_3", .stage = 50},
    {.name = "Item2get1zorl", .sets = {Held(2), kTaken2_1}, .closeUp = "ITEM2_1", .stage = 4},
    {.name = "Item2get2zorl", .sets = {kTaken2_2}, .clears = {Spent(2)}, .closeUp = "ITEM2_2", .stage = 44},
    {.name = "Item3get1zorl", .sets = {kTaken3_1, Held(3)}, .closeUp = "ITEM3_1", .stage = 66},
    {.name = "Item3get2zorl", .sets = {kTaken3_2}, .clears = {Spent(3)}, .closeUp = "ITEM3_2", .stage = 111},
    {.name = "Item4get1zorl", .sets = {Held(4), kTaken4_1}, .closeUp = "ITEM4_1", .stage = 74},
    {.name = "Item4get2zorl", .sets = {kTaken4_2}, .clears = {Spent(4)}, .closeUp = "ITEM4_2", .stage = 74},
    {.name = "Item4get3zorl", .sets = {kTaken4_3}, .clears = {Spent(4)}, .closeUp = "ITEM4_3", .stage = 130},
    {.name = "Item5get1zorl", .sets = {Held(5), kTaken5_1}, .closeUp = "ITEM5_1", .stage = 153},
    {.name = "Item6get1zorl", .sets = {Held(6), kTaken6_1}, .closeUp = "ITEM6_1", .stage = 55},
    {.name = "Item6get2zorl", .sets = {kTaken6_2}, .clears = {Spent(6)}, .closeUp = "ITEM6_2", .stage = 117},
    {.name = "Item7get1zorl", .sets = {Held(7), kTaken7_1}, .closeUp = "ITEM7_1", .stage = 63},
    {.name = "Item8get1zorl", .sets = {Held(8), kTaken8_1}, .closeUp = "ITEM8_1", .stage = 69},
    {.name = "Item9get1zorl", .sets = {Held(9), kTaken9_1}, .closeUp = "ITEM9_1", .stage = 48},
    {.name = "Item9get2zorl", .sets = {kTaken9_2}, .clears = {Spent(9)}, .closeUp = "ITEM9_2", .stage = 158},
    {.name = "Item10get1zorl", .sets = {Held(10), kTaken10_1}, .closeUp = "ITEM10_1", .stage = 149},
    {.name = "Item10get2zorl", .sets = {kTaken10_2}, .clears = {Spent(10)}, .closeUp = "ITEM10_3",
     .stage = kViewStays},
    {.name = "Item10get3zorl", .sets = {kTaken10_3}, .clears = {Spent(10)}, .closeUp = "ITEM10_4", .stage = 106},
};

// Decides which fields of a Use row Apply reads: stage for Stage and Placement, closeUp for
// CloseUp, otherPlacements for Placement. A Placement row gets its sound from Apply itself, so a
// sounds list on one would be ignored.
enum class Shows { Stage, CloseUp, ViewStays, Placement };

struct Use {
    const char* name;
    // A bare flag must be set, one inside Not must be clear. Taken flags stay set when a later
    // item reaches the slot, so a row for an earlier item may have to rule the later ones out:
    // Item4use1zorl wants kTaken4_1 with kTaken4_2 and kTaken4_3 both clear.
    Few<Test, 4> when{};
    // Flag 0 is the network flag, which no use sets, so 0 is free to mean none.
    int sets = 0;        // effect flag, 0 for none
    // A row with 0 here can pass again on the next tap, unless a Not test on its own effect flag
    // stops it, as in Item5use3zorl.
    int spendsSlot = 0;  // 0: the slot stays selected
    Few<int, 2> sounds{};
    Shows shows = Shows::ViewStays;
    int stage = 0;  // placements: the view once all three are in place
    const char* closeUp = nullptr;
    Few<int, 2> otherPlacements{};  // placements: the other two placement flags
};

constexpr Use kUses[] = {
    {.name = "Item1use1zorl", .when = {Selected(1), kTaken1_2}, .sets = kItem1_2Spent, .spendsSlot = 1,
     .sounds = {sound::kOpens}, .shows = Shows::Stage, .stage = 83},
    {.name = "Item1use2zorl", .when = {Selected(1), kTaken1_3}, .sounds = {sound::kOpens}, .shows = Shows::Stage,
     .stage = 88},
    {.name = "Item1use3zorl", .when = {Selected(1), kTaken1_2, Not(kTaken1_3)}, .sounds = {sound::kOpens},
     .shows = Shows::Stage, .stage = 133},
    {.name = "Item1use4zorl", .when = {Selected(1), kTaken1_1}, .sets = kItem1_1Spent, .spendsSlot = 1,
     .sounds = {sound::kOpens}, .shows = Shows::Stage, .stage = 152},
    {.name = "Item2use1zorl", .when = {Selected(2), kTaken2_1}, .sets = kItem2_1Spent, .spendsSlot = 2,
     .sounds = {sound::kPickup}, .shows = Shows::Stage, .stage = 38},
    {.name = "Item2use2zorl", .when = {Selected(2), kTaken2_2}, .sets = kItem2_2Used, .sounds = {sound::kSmallKey},
     .shows = Shows::Stage, .stage = 136},
    {.name = "Item3use1zorl", .when = {Selected(3), kTaken3_2}, .sets = kItem3_2Spent, .spendsSlot = 3,
     .sounds = {sound::kIntoSlot}, .shows = Shows::Stage, .stage = 98},
    {.name = "Item3use2zorl", .when = {Selected(3), kTaken3_1}, .sets = kPlaced3_1, .spendsSlot = 3,
     .shows = Shows::Placement, .stage = 157, .otherPlacements = {kPlaced6_1, kPlaced10_2}},
    {.name = "Item4use1zorl", .when = {Selected(4), kTaken4_1, Not(kTaken4_2), Not(kTaken4_3)},
     .sets = kItem4_1Or9_1Used, .sounds = {sound::kPickup}, .shows = Shows::Stage, .stage = 23},
    {.name = "Item4use2zorl", .when = {Selected(4), kTaken4_3}, .sets = kItem4_3Used,
     .sounds = {sound::kKeyTurns, sound::kDrawerOpens}, .shows = Shows::Stage, .stage = 47},
    {.name = "Item4use3zorl", .when = {Selected(4), kTaken4_2}, .sets = kItem4_2Spent, .spendsSlot = 4,
     .sounds = {sound::kPickup, sound::kGearMeshes}, .shows = Shows::Stage, .stage = 128},
    {.name = "Item5use1zorl", .when = {Selected(5), kTaken5_1, Not(kItem5_1Spent)}, .sets = kItem5_1Spent,
     .spendsSlot = 5, .sounds = {sound::kPadlockOpens}, .shows = Shows::ViewStays},
    {.name = "Item5use2zorl", .when = {Selected(5), kTaken5_1, Not(kItem5_1Spent)}, .sets = kItem5_1Spent,
     .spendsSlot = 5, .sounds = {sound::kPadlockOpens}, .shows = Shows::Stage, .stage = 107},
    {.name = "Item5use3zorl", .when = {Selected(5), kTaken5_1, Not(kItem5_1Lit), Not(kSequence5Done)},
     .sets = kItem5_1Lit, .sounds = {sound::kPickup}, .shows = Shows::CloseUp, .closeUp = "ITEM5_2"},
    {.name = "Item6use1zorl", .when = {Selected(6), kTaken6_2}, .sets = kItem6_2Spent, .spendsSlot = 6,
     .sounds = {sound::kIntoSlot}, .shows = Shows::Stage, .stage = 91},
    {.name = "Item6use2zorl", .when = {Selected(6), kTaken6_1}, .sets = kPlaced6_1, .spendsSlot = 6,
     .shows = Shows::Placement, .stage = 157, .otherPlacements = {kPlaced3_1, kPlaced10_2}},
    {.name = "Item7use1zorl", .when = {Selected(7), kTaken7_1}, .sets = kItem7_1Used, .sounds = {sound::kKeyTurns},
     .shows = Shows::Stage, .stage = 10},
    {.name = "Item8use1zorl", .when = {Selected(8), kTaken8_1, Not(kItem10_1Opened)}, .sets = kItem10_1Opened,
     .sounds = {sound::kPickup}, .shows = Shows::CloseUp, .closeUp = "ITEM10_2"},
    {.name = "Item9use1zorl", .when = {Selected(9), kTaken9_1}, .sets = kItem4_1Or9_1Used,
     .sounds = {sound::kPickup}, .shows = Shows::Stage, .stage = 23},
    {.name = "Item10use1zorl", .when = {Selected(10), kTaken10_3}, .sets = kItem10_3InPlace, .spendsSlot = 10,
     .sounds = {sound::kBatteryIn}, .shows = Shows::Stage, .stage = 120},
    {.name = "Item10use2zorl", .when = {Selected(10), kTaken10_2}, .sets = kPlaced10_2, .spendsSlot = 10,
     .shows = Shows::Placement, .stage = 157, .otherPlacements = {kPlaced6_1, kPlaced3_1}},
};

// Writes the flags first, so whatever reads them while the views change already finds the item
// taken. For example, Item1get2zorl sets kTaken1_2, clears Spent(1), opens ITEM1_2 and shows stage
// 15. The spent flag has to go because SpendSlot set it when the slot's previous item was used up;
// the held flag is still set from the slot's first item, so later rows leave it alone.
void Take(Moves& m, const Pickup& p) {
    for (int n : p.sets) Set(n);
    for (int n : p.clears) Clear(n);
    PlaySE(sound::kPickup);
    m.ShowCloseUp(CloseUpIndex(p.closeUp));
    // kViewStays is 0 and stages start at 1, so it must not reach ShowStage. Item10get2zorl relies
    // on this to open its close-up over the view the player is in.
    if (p.stage != kViewStays) m.ShowStage(p.stage);
}

// Carries out one use: tests, then flags, then sound and view. A failed test returns before
// anything is written, so a tap with the wrong slot selected leaves the state as it was.
void Apply(Moves& m, const Use& u) {
    if (!AllHold(u.when)) return;
    // Whether this placement completes the three must be read before its own flag is set.
    const bool thirdPlacement =
        u.shows == Shows::Placement && IsSet(u.otherPlacements[0]) && IsSet(u.otherPlacements[1]);
    if (u.sets) Set(u.sets);
    // This must come after the tests, since it clears the selection they look for. It also means
    // that a second tap on the same spot fails its Selected test until the player selects the slot
    // again.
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
            // The three placements can be made in any order. With 3.1 first, then 10.2, the first
            // two taps find another placement flag clear, play kPickup and keep the view; placing
            // 6.1 last finds kPlaced3_1 and kPlaced10_2 set, plays kOpens and shows stage 157.
            PlaySE(thirdPlacement ? sound::kOpens : sound::kPickup);
            if (thirdPlacement) m.ShowStage(u.stage);
            break;
    }
}

}  // namespace

// Finds the taken flag a pickup sets by testing each flag of its row against the range 78 to 97.
// That skips the held flag, which some rows list first, as Item2get1zorl does. The result is 0 for
// a name that is not a pickup; 0 lies outside the range, so it cannot be mistaken for an item.
int PickupTakes(std::string_view handler) {
    for (const auto& p : kPickups)
        if (handler == p.name)
            for (int f : p.sets)
                if (kTakenFlags.Holds(f)) return f;
    return 0;
}

// Returns the first taken flag that must be set for the use, or 0 for an unknown name. Checking
// t.set passes over the Not tests, and the range passes over the selection: Item1use3zorl gives
// kTaken1_2, not kTaken1_3. The flag is necessary but not sufficient, as the row's other tests
// still apply.
int UseNeeds(std::string_view handler) {
    for (const auto& u : kUses)
        if (handler == u.name)
            for (const auto& t : u.when)
                if (t.set && kTakenFlags.Holds(t.flag)) return t.flag;
    return 0;
}

void DescribeItemHandlers(engine::ClassInfo<Moves>& c) {
    for (const auto& p : kPickups) {
        // The handler keeps a pointer into the constant table, which lives as long as the program,
        // so it can be called long after this loop has ended. A table built locally here would
        // leave it dangling.
        const Pickup* row = &p;
        c.handler(p.name, std::function<void(Moves&)>([row](Moves& m) { Take(m, *row); }));
    }
    for (const auto& u : kUses) {
        const Use* row = &u;
        c.handler(u.name, std::function<void(Moves&)>([row](Moves& m) { Apply(m, *row); }));
    }
}

}  // namespace game::room
