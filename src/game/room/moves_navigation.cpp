// Navigation: the handlers whose arrow or hot spot leads to a view that depends on what the
// player has done. Each is a decision list over flags: first match wins, a row with no tests is
// "otherwise".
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

// One line of a decision list. The fields are listed as a row writes them, not in the order they
// act: Navigate does before, stage, closeUp, after and then sounds.
struct NavRow {
    Few<Test, 4> when{};            // none: "otherwise"
    // The default is kNoEffect, so a row that forgets its stage swallows the tap, along with any
    // sounds or writes it lists. A row that only plays sounds must say kViewStays.
    int stage = kNoEffect;          // or kViewStays
    Few<int, 3> sounds{};           // played last, in order
    Few<FlagWrite, 2> before{};     // written before the stage is shown
    // For flags that should still have their old value while the stage and close-up are being
    // shown.
    Few<FlagWrite, 2> after{};      // written after it
    const char* closeUp = nullptr;  // the close-up opened after the stage
};

// A handler's rows, in order of priority. Each list in kTable ends with a row without tests, so
// some row is taken for any combination of flags; a new list without one would do nothing when no
// row matched.
struct NavHandler {
    const char* name;
    Few<NavRow, 5> rows{};
};

// Only describes a write, so that it can stand in a constant table; the flag changes when Apply
// runs over the row.
constexpr FlagWrite SetF(int n) { return {n, true}; }
constexpr FlagWrite ClearF(int n) { return {n, false}; }

// Order matters wherever the tests of two rows can hold together. Idou29zorl shows 130 once
// kTaken4_3 is set, even though kItem4_2Spent may be set too; with only kItem4_2Spent it shows
// 129, and with neither 130 again. Lists that spell out both values of their flags end in a
// kNoEffect row for the combination left over: in Idou08zorl that is kSequence3Done set while
// kItem2_1Spent is clear.
constexpr NavHandler kTable[] = {
    {"LRbox1zorl", {{.when = {kItem4_1Or9_1Used}, .stage = 62, .sounds = {sound::kOpens}}, {.stage = 56}}},
    {"LRbox2zorl", {{.when = {kItem6_2Spent}, .stage = 105, .sounds = {sound::kOpens}}, {.stage = 99}}},
    {"LRbox3brin", {{.when = {kTaken10_1}, .stage = 182, .sounds = {sound::kOpens}}, {.stage = 176}}},
    {"Idou01zorl", {{.when = {kTaken2_1}, .stage = 4}, {.stage = 3}}},
    {"Idou02zorl", {{.when = {kItem7_1Used}, .stage = 10}, {.stage = 9}}},
    {"Idou03zorl", {{.when = {kSwitchOn}, .stage = 12}, {.stage = 8}}},
    {"Idou04zorl", {{.stage = 7, .before = {ClearF(kSwitchOn)}}}},
    {"Idou05zorl",
     {{.when = {Not(kSwitchOn)},
       .stage = kViewStays,
       .sounds = {sound::kPushSwitch, sound::kTubeFlickers, sound::kFirstLight},
       .before = {SetF(kSwitchOn)}},
      {.stage = kViewStays, .sounds = {sound::kPushSwitch}}}},
    // Key 1.2 taken outranks both sequences: the tray view shows it.
    {"Idou06zorl",
     {{.when = {kTaken1_2}, .stage = 15, .sounds = {sound::kPanelSlides}},
      {.when = {kSequence2Done}, .stage = 19, .sounds = {sound::kPanelSlides}},
      {.when = {kTaken1_1}, .stage = 15, .sounds = {sound::kPanelSlides}},
      {.when = {kSequence1Done}, .stage = 17, .sounds = {sound::kPanelSlides}},
      {.stage = 15, .sounds = {sound::kPanelSlides}}}},
    {"Idou07zorl", {{.when = {kItem4_1Or9_1Used}, .stage = 23}, {.stage = 22}}},
    {"Idou08zorl",
     {{.when = {kItem2_1Spent, kSequence3Done}, .stage = 40},
      {.when = {kItem2_1Spent, Not(kSequence3Done)}, .stage = 38},
      {.when = {Not(kItem2_1Spent), Not(kSequence3Done)}, .stage = 36},
      {.stage = kNoEffect}}},
    {"Idou09zorl",
     {{.when = {kSequence3Done, kTaken2_2}, .stage = 44, .sounds = {sound::kDrawerOpens}},
      {.when = {kSequence3Done, Not(kTaken2_2)}, .stage = 43, .sounds = {sound::kDrawerOpens}},
      {.when = {Not(kSequence3Done), Not(kTaken2_2)}, .stage = kViewStays, .sounds = {sound::kWillNotBudge}},
      {.stage = kNoEffect}}},
    {"Idou10zorl",
     {{.when = {kItem4_3Used, kTaken9_1}, .stage = 48, .sounds = {sound::kDrawerOpens}},
      {.when = {kItem4_3Used, Not(kTaken9_1)}, .stage = 47, .sounds = {sound::kDrawerOpens}},
      {.when = {Not(kItem4_3Used), Not(kTaken9_1)}, .stage = 45},
      {.stage = kNoEffect}}},
    {"Idou11zorl",
     {{.when = {kView124Opened, kTaken1_3}, .stage = 50, .sounds = {sound::kDrawerOpens}},
      {.when = {kView124Opened, Not(kTaken1_3)}, .stage = 49, .sounds = {sound::kDrawerOpens}},
      {.when = {Not(kView124Opened), Not(kTaken1_3)}, .stage = kViewStays, .sounds = {sound::kWillNotBudge}},
      {.stage = kNoEffect}}},
    {"Idou12zorl", {{.when = {kTaken6_1}, .stage = 55, .sounds = {sound::kDrawerOpens}}, {.stage = 53}}},
    {"Idou13zorl", {{.when = {kTaken7_1}, .stage = 63, .sounds = {sound::kDrawerOpens}}, {.stage = 56}}},
    {"Idou14zorl", {{.when = {kTaken3_1}, .stage = 66, .sounds = {sound::kDrawerOpens}}, {.stage = 64}}},
    {"Idou15zorl", {{.when = {kTaken8_1}, .stage = 69, .sounds = {sound::kDrawerOpens}}, {.stage = 67}}},
    {"Idou16zorl",
     {{.when = {kSequence4Done, kTaken4_2}, .stage = 74, .sounds = {sound::kPanelSlides}},
      {.when = {kSequence4Done, Not(kTaken4_2)}, .stage = 73, .sounds = {sound::kPanelSlides}},
      {.when = {Not(kSequence4Done), kTaken4_1}, .stage = 74, .sounds = {sound::kPanelSlides}},
      {.stage = 72, .sounds = {sound::kPanelSlides}}}},
    {"Idou17zorl",
     {{.when = {kView137Reached, kSequence4Done}, .stage = 82},
      {.when = {kView137Reached, Not(kSequence4Done)}, .stage = 76},
      {.when = {Not(kView137Reached), Not(kSequence4Done)}, .stage = 75},
      {.stage = kNoEffect}}},
    {"Idou18zorl", {{.when = {kItem1_2Spent}, .stage = 85, .sounds = {sound::kHeavyDoor}}, {.stage = 84}}},
    {"Idou19zorl",
     {{.when = {kItem6_2Spent}, .stage = 91, .sounds = {sound::kRadioOn}},
      {.stage = 90, .sounds = {sound::kRadioOn}}}},
    {"Idou20zorl", {{.when = {kTaken10_3}, .stage = 106, .sounds = {sound::kSoundLatch}}, {.stage = 99}}},
    {"Idou21zorl", {{.when = {kItem3_2Spent}, .stage = 98}, {.stage = 97}}},
    {"Idou22zorl",
     {{.when = {kItem5_1Spent, kTaken3_2}, .stage = 111},
      {.when = {kItem5_1Spent, Not(kTaken3_2)}, .stage = 110},
      {.when = {Not(kItem5_1Spent), Not(kTaken3_2)}, .stage = 109},
      {.stage = kNoEffect}}},
    {"Idou23zorl", {{.when = {kTaken6_2}, .stage = 117}, {.stage = 116}}},
    {"Idou24zorl",
     {{.when = {kView124Opened}, .stage = kNoEffect},
      {.stage = 124, .sounds = {sound::kSafeBolt}, .after = {SetF(kView124Opened)}}}},
    {"Idou25zorl", {{.when = {kView124Opened}, .stage = 124}, {.stage = 122}}},
    // The one handler that gives an item back: battery 10.3 returns to slot 10.
    {"Idou26zorl",
     {{.when = {kView124Opened}, .stage = kNoEffect},
      {.stage = 118,
       .sounds = {sound::kPickup},
       .after = {ClearF(kItem10_3InPlace), ClearF(Spent(10))},
       .closeUp = "ITEM10_4"}}},
    {"Idou27zorl", {{.when = {kItem10_3InPlace}, .stage = 120}, {.stage = 118}}},
    {"Idou28zorl", {{.when = {kItem4_2Spent}, .stage = 128}, {.stage = 127}}},
    {"Idou29zorl", {{.when = {kTaken4_3}, .stage = 130}, {.when = {kItem4_2Spent}, .stage = 129}, {.stage = 130}}},
    {"Idou30zorl",
     {{.when = {kItem2_2Used, kView137Reached}, .stage = 137, .sounds = {sound::kSmallHinge}},
      {.when = {kItem2_2Used, Not(kView137Reached)}, .stage = 136, .sounds = {sound::kSmallHinge}},
      {.when = {Not(kItem2_2Used), Not(kView137Reached)}, .stage = 135, .sounds = {sound::kSmallHinge}},
      {.stage = kNoEffect}}},
    {"Idou31zorl", {{.stage = 137, .sounds = {sound::kShutterLever}, .before = {SetF(kView137Reached)}}}},
    {"Idou32zorl", {{.when = {kSequence5Done}, .stage = kNoEffect}, {.stage = 145}}},
    {"Idou33zorl",
     {{.when = {kSequence5Done, kTaken10_1}, .stage = 149},
      {.when = {kSequence5Done, Not(kTaken10_1)}, .stage = 148},
      {.when = {Not(kSequence5Done), Not(kTaken10_1)}, .stage = 146},
      {.stage = kNoEffect}}},
    {"Idou34zorl",
     {{.when = {kItem1_1Spent, kTaken5_1}, .stage = 153, .sounds = {sound::kSmallHinge}},
      {.when = {kItem1_1Spent, Not(kTaken5_1)}, .stage = 152, .sounds = {sound::kSmallHinge}},
      {.when = {Not(kItem1_1Spent), Not(kTaken5_1)}, .stage = 151},
      {.stage = kNoEffect}}},
    {"Idou35zorl", {{.when = {kTaken9_2}, .stage = kNoEffect}, {.stage = 155}}},
    {"Idou36zorl",
     {{.when = {kPlaced6_1, kPlaced3_1, kPlaced10_2, kTaken9_2}, .stage = 158, .sounds = {sound::kSmallHinge}},
      {.when = {kPlaced6_1, kPlaced3_1, kPlaced10_2, Not(kTaken9_2)}, .stage = 157, .sounds = {sound::kSmallHinge}},
      {.stage = kViewStays, .sounds = {sound::kWillNotBudge}}}},
};

// Writes in list order; an empty list, which is the default of a row, changes nothing.
void Apply(const Few<FlagWrite, 2>& writes) {
    for (const auto& w : writes) flag::Set(w.flag, w.value);
}

// Takes the first row whose tests hold. All of a row's tests are read before its writes, so a row
// may change the very flag it tests: Idou05zorl requires kSwitchOn to be clear and then sets it.
void Navigate(Moves& m, const Few<NavRow, 5>& rows) {
    for (const auto& row : rows) {
        if (!AllHold(row.when)) continue;
        // This has to stand ahead of the writes and ShowStage: the row must leave no trace, and
        // kNoEffect is -1, which is no stage.
        if (row.stage == kNoEffect) return;
        Apply(row.before);
        // With kViewStays only this step is skipped. The writes and sounds still happen, which is
        // how the locked drawer in Idou09zorl answers with kWillNotBudge.
        if (row.stage != kViewStays) m.ShowStage(row.stage);
        if (row.closeUp) m.ShowCloseUp(CloseUpIndex(row.closeUp));
        // In Idou24zorl the first tap shows stage 124 and only then sets kView124Opened; the next
        // tap matches the kNoEffect row, so the bolt sounds once. Idou26zorl clears
        // kItem10_3InPlace and Spent(10) here, after its stage and close-up.
        Apply(row.after);
        for (int sound : row.sounds) PlaySE(sound);
        // Without this return the closing row would run as well. In Idou05zorl the first row has
        // just set kSwitchOn, and the second, having no tests, would play kPushSwitch again.
        return;
    }
}

}  // namespace

void DescribeNavigation(engine::ClassInfo<Moves>& c) {
    for (const auto& h : kTable) {
        // Points at the rows inside kTable, which is constant and outlives every handler, so
        // nothing is copied for each registration. Adding an entry to the table is enough to
        // register it.
        const Few<NavRow, 5>* rows = &h.rows;
        c.handler(h.name, std::function<void(Moves&)>([rows](Moves& m) { Navigate(m, *rows); }));
    }
}

}  // namespace game::room
