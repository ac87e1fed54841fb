// Navigation: the handlers whose arrow or hot spot leads to a view that depends on what the
// player has done. Each is a decision list over flags: first match wins, a row with no tests is
// "otherwise".
#include <string>
#include <vector>

#include "game/presentation/play_se.h"
#include "game/room/decision_rows.h"
#include "game/room/moves.h"
#include "game/room/strips.h"

namespace game::room {

namespace {

using namespace flag;

struct NavRow {
    NavRow(std::vector<Test> tests, int shows, std::vector<int> plays = {}, std::vector<FlagWrite> writesBefore = {},
           std::vector<FlagWrite> writesAfter = {}, int opens = -1)
        : when(std::move(tests)), stage(shows), sounds(std::move(plays)), before(std::move(writesBefore)),
          after(std::move(writesAfter)), closeUp(opens) {}
    std::vector<Test> when;
    int stage;
    std::vector<int> sounds;
    std::vector<FlagWrite> before;  // written before the stage is shown
    std::vector<FlagWrite> after;   // written after it
    int closeUp;                    // opened after the stage, when not -1
};

struct NavHandler {
    const char* name;
    std::vector<NavRow> rows;
};

constexpr FlagWrite SetF(int n) { return {n, true}; }
constexpr FlagWrite ClearF(int n) { return {n, false}; }

const std::vector<NavHandler>& Table() {
    static const std::vector<NavHandler> table = {
        {"LRbox1zorl", {{{{kItem4_1Or9_1Used}}, 62, {4}}, {{}, 56}}},
        {"LRbox2zorl", {{{{kItem6_2Spent}}, 105, {4}}, {{}, 99}}},
        {"LRbox3brin", {{{{kTaken10_1}}, 182, {4}}, {{}, 176}}},
        {"Idou01zorl", {{{{kTaken2_1}}, 4}, {{}, 3}}},
        {"Idou02zorl", {{{{kItem7_1Used}}, 10}, {{}, 9}}},
        {"Idou03zorl", {{{{kSwitchOn}}, 12}, {{}, 8}}},
        {"Idou04zorl", {{{}, 7, {}, {ClearF(kSwitchOn)}}}},
        {"Idou05zorl", {{{Not(kSwitchOn)}, kViewStays, {7, 39, 11}, {SetF(kSwitchOn)}}, {{}, kViewStays, {7}}}},
        // Key 1.2 taken outranks both sequences: the tray view shows it.
        {"Idou06zorl",
         {{{{kTaken1_2}}, 15, {16}},
          {{{kSequence2Done}}, 19, {16}},
          {{{kTaken1_1}}, 15, {16}},
          {{{kSequence1Done}}, 17, {16}},
          {{}, 15, {16}}}},
        {"Idou07zorl", {{{{kItem4_1Or9_1Used}}, 23}, {{}, 22}}},
        {"Idou08zorl",
         {{{{kItem2_1Spent}, {kSequence3Done}}, 40},
          {{{kItem2_1Spent}, Not(kSequence3Done)}, 38},
          {{Not(kItem2_1Spent), Not(kSequence3Done)}, 36},
          {{}, kNoEffect}}},
        {"Idou09zorl",
         {{{{kSequence3Done}, {kTaken2_2}}, 44, {14}},
          {{{kSequence3Done}, Not(kTaken2_2)}, 43, {14}},
          {{Not(kSequence3Done), Not(kTaken2_2)}, kViewStays, {12}},
          {{}, kNoEffect}}},
        {"Idou10zorl",
         {{{{kItem4_3Used}, {kTaken9_1}}, 48, {14}},
          {{{kItem4_3Used}, Not(kTaken9_1)}, 47, {14}},
          {{Not(kItem4_3Used), Not(kTaken9_1)}, 45},
          {{}, kNoEffect}}},
        {"Idou11zorl",
         {{{{kView124Opened}, {kTaken1_3}}, 50, {14}},
          {{{kView124Opened}, Not(kTaken1_3)}, 49, {14}},
          {{Not(kView124Opened), Not(kTaken1_3)}, kViewStays, {12}},
          {{}, kNoEffect}}},
        {"Idou12zorl", {{{{kTaken6_1}}, 55, {14}}, {{}, 53}}},
        {"Idou13zorl", {{{{kTaken7_1}}, 63, {14}}, {{}, 56}}},
        {"Idou14zorl", {{{{kTaken3_1}}, 66, {14}}, {{}, 64}}},
        {"Idou15zorl", {{{{kTaken8_1}}, 69, {14}}, {{}, 67}}},
        {"Idou16zorl",
         {{{{kSequence4Done}, {kTaken4_2}}, 74, {16}},
          {{{kSequence4Done}, Not(kTaken4_2)}, 73, {16}},
          {{Not(kSequence4Done), {kTaken4_1}}, 74, {16}},
          {{}, 72, {16}}}},
        {"Idou17zorl",
         {{{{kView137Reached}, {kSequence4Done}}, 82},
          {{{kView137Reached}, Not(kSequence4Done)}, 76},
          {{Not(kView137Reached), Not(kSequence4Done)}, 75},
          {{}, kNoEffect}}},
        {"Idou18zorl", {{{{kItem1_2Spent}}, 85, {21}}, {{}, 84}}},
        {"Idou19zorl", {{{{kItem6_2Spent}}, 91, {22}}, {{}, 90, {22}}}},
        {"Idou20zorl", {{{{kTaken10_3}}, 106, {25}}, {{}, 99}}},
        {"Idou21zorl", {{{{kItem3_2Spent}}, 98}, {{}, 97}}},
        {"Idou22zorl",
         {{{{kItem5_1Spent}, {kTaken3_2}}, 111},
          {{{kItem5_1Spent}, Not(kTaken3_2)}, 110},
          {{Not(kItem5_1Spent), Not(kTaken3_2)}, 109},
          {{}, kNoEffect}}},
        {"Idou23zorl", {{{{kTaken6_2}}, 117}, {{}, 116}}},
        {"Idou24zorl", {{{{kView124Opened}}, kNoEffect}, {{}, 124, {28}, {}, {SetF(kView124Opened)}}}},
        {"Idou25zorl", {{{{kView124Opened}}, 124}, {{}, 122}}},
        // The one handler that gives an item back: battery 10.3 returns to slot 10.
        {"Idou26zorl",
         {{{{kView124Opened}}, kNoEffect},
          {{}, 118, {1}, {}, {ClearF(kItem10_3InPlace), ClearF(Spent(10))}, CloseUpIndex("ITEM10_4")}}},
        {"Idou27zorl", {{{{kItem10_3InPlace}}, 120}, {{}, 118}}},
        {"Idou28zorl", {{{{kItem4_2Spent}}, 128}, {{}, 127}}},
        {"Idou29zorl", {{{{kTaken4_3}}, 130}, {{{kItem4_2Spent}}, 129}, {{}, 130}}},
        {"Idou30zorl",
         {{{{kItem2_2Used}, {kView137Reached}}, 137, {33}},
          {{{kItem2_2Used}, Not(kView137Reached)}, 136, {33}},
          {{Not(kItem2_2Used), Not(kView137Reached)}, 135, {33}},
          {{}, kNoEffect}}},
        {"Idou31zorl", {{{}, 137, {35}, {SetF(kView137Reached)}}}},
        {"Idou32zorl", {{{{kSequence5Done}}, kNoEffect}, {{}, 145}}},
        {"Idou33zorl",
         {{{{kSequence5Done}, {kTaken10_1}}, 149},
          {{{kSequence5Done}, Not(kTaken10_1)}, 148},
          {{Not(kSequence5Done), Not(kTaken10_1)}, 146},
          {{}, kNoEffect}}},
        {"Idou34zorl",
         {{{{kItem1_1Spent}, {kTaken5_1}}, 153, {33}},
          {{{kItem1_1Spent}, Not(kTaken5_1)}, 152, {33}},
          {{Not(kItem1_1Spent), Not(kTaken5_1)}, 151},
          {{}, kNoEffect}}},
        {"Idou35zorl", {{{{kTaken9_2}}, kNoEffect}, {{}, 155}}},
        {"Idou36zorl",
         {{{{kPlaced6_1}, {kPlaced3_1}, {kPlaced10_2}, {kTaken9_2}}, 158, {33}},
          {{{kPlaced6_1}, {kPlaced3_1}, {kPlaced10_2}, Not(kTaken9_2)}, 157, {33}},
          {{}, kViewStays, {12}}}},
    };
    return table;
}

void Apply(const std::vector<FlagWrite>& writes) {
    for (const auto& w : writes) flag::Set(w.flag, w.value);
}

void Navigate(Moves& m, const std::vector<NavRow>& rows) {
    for (const auto& row : rows) {
        if (!AllHold(row.when)) continue;
        if (row.stage == kNoEffect) return;
        Apply(row.before);
        if (row.stage != kViewStays) m.ShowStage(row.stage);
        if (row.closeUp >= 0) m.ShowCloseUp(row.closeUp);
        Apply(row.after);
        for (int sound : row.sounds) PlaySE(sound);
        return;
    }
}

}  // namespace

void DescribeNavigation(engine::ClassInfo<Moves>& c) {
    for (const auto& h : Table()) {
        const std::vector<NavRow>* rows = &h.rows;
        c.handler(h.name, std::function<void(Moves&)>([rows](Moves& m) { Navigate(m, *rows); }));
    }
}

}  // namespace game::room
