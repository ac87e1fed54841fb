/*
 * Plays short scripted scenes from constant tables. DescribeSequence registers a trigger handler
 * and one handler per step; Trigger tests and writes the flags, then asks for those step handlers
 * by name through Invoke. RunStep looks the step up again by its number and applies its panel,
 * view and sound. The ZorlAmime classes supply a table, their names for the scene and, where an
 * item is spent, the slot frame to hide.
 */
#include "game/puzzles/timed_sequences.h"

#include <array>
#include <string>

#include "game/presentation/play_se.h"
#include "game/presentation/sounds.h"
#include "game/room/strips.h"

namespace game {

namespace {
// Pointers to members let a step name its panel by number. The order matters: PANEL n must stand
// at index n - 1.
constexpr std::array<engine::GameObject* TimedSequence::*, 8> kPanels{
    &TimedSequence::PANEL1, &TimedSequence::PANEL2, &TimedSequence::PANEL3, &TimedSequence::PANEL4,
    &TimedSequence::PANEL5, &TimedSequence::PANEL6, &TimedSequence::PANEL7, &TimedSequence::PANEL8};

// Builds the name for both the registration and the Invoke call, so the two cannot drift apart;
// step 1 is "mo1".
std::string StepName(int step) { return "mo" + std::to_string(step); }
}  // namespace

// The panels argument says how many PANEL fields the scene can fill, so it must reach the highest
// panelOff in the rules. The stages list names the views whose handlers this class registers, here
// the ones its own table shows.
template <class T>
void TimedSequence::DescribeSequence(engine::ClassInfo<T>& c, const SequenceSpec& rules, const char* trigger,
                                     int panels, std::initializer_list<int> stages) {
    c.field("PanelRooms", static_cast<engine::GameObject* T::*>(&TimedSequence::PanelRooms));
    for (int n = 1; n <= panels; ++n)
        c.field("PANEL" + std::to_string(n),
                static_cast<engine::GameObject* T::*>(kPanels[static_cast<size_t>(n - 1)]));
    c.handler(trigger, std::function<void(T&)>([](T& s) { s.Trigger(); }));
    for (int step = 1; step <= static_cast<int>(rules.steps.size()); ++step)
        c.handler(StepName(step), std::function<void(T&)>([step](T& s) { s.RunStep(step); }));
    room::DescribeStageHandlers(c, stages);
}

// A number outside 1 to 8 makes at() throw, 0 included, because 0 - 1 wraps to a huge index.
// RunStep therefore tests for 0 before it asks.
engine::GameObject* TimedSequence::Panel(int n) const { return this->*kPanels.at(static_cast<size_t>(n - 1)); }

// Returns without sound or change when a test fails. Otherwise all flag writes come before the
// first view and sound, and the steps are scheduled last.
void TimedSequence::Trigger() {
    for (const auto& t : spec_.when)
        if (!t.Holds()) return;
    // Done first: a second tap while the steps are pending finds the sequence played.
    flag::Set(spec_.doneFlag);
    // Makes the same two flag writes as Moves::SpendSlot; the frame is hidden separately below,
    // through the sequence's own field.
    if (spec_.spendsSlot) {
        flag::Set(flag::Spent(spec_.spendsSlot));
        flag::Clear(flag::Selected(spec_.spendsSlot));
    }
    // This runs after the tests, so a sequence may require a flag and clear it as well, as
    // sequence 5 does.
    if (spec_.clears) flag::Clear(spec_.clears);
    // The frame is null for a sequence that spends no slot, and also when the scene left the field
    // unassigned.
    if (engine::GameObject* frame = SlotFrame()) frame->SetActive(false);
    if (spec_.firstStage) room::ShowStage(PanelRooms, spec_.firstStage);
    if (spec_.startSound >= 0) PlaySE(spec_.startSound);
    // Index 0 becomes step 1: in sequence 1, mo1 runs at 2 s and mo5 at 7 s.
    for (size_t i = 0; i < spec_.steps.size(); ++i) Invoke(StepName(static_cast<int>(i) + 1), spec_.steps[i].at);
}

void TimedSequence::RunStep(int step) {
    const SequenceStep& s = spec_.steps.at(static_cast<size_t>(step - 1));
    // A panel that the scene did not assign is skipped, and the step's view and sound still
    // follow.
    if (s.panelOff)
        if (engine::GameObject* panel = Panel(s.panelOff)) panel->SetActive(false);
    if (s.stage) room::ShowStage(PanelRooms, s.stage);
    if (s.sound >= 0) PlaySE(s.sound);
}

namespace {

using namespace flag;

// Sequences 1 and 2 share their timeline and differ in the coin, the done flag and the views.
std::vector<SequenceStep> CoinSteps(int finalStage) {
    // Four panels go off at 2, 3, 5 and 6 s, with a longer gap in the middle, and the final view
    // comes at 7 s.
    return {{.at = 2, .panelOff = 1}, {.at = 3, .panelOff = 2}, {.at = 5, .panelOff = 3}, {.at = 6, .panelOff = 4},
            {.at = 7, .stage = finalStage}};
}

// Slot 9 serves both coins, so the selection alone does not say which was picked up; the taken
// flag is tested too.
const SequenceSpec kSequence1{.when = {Selected(9), kTaken9_1, Not(kSequence1Done)},
                              .doneFlag = kSequence1Done,
                              .spendsSlot = 9,
                              .firstStage = 16,
                              .startSound = sound::kPickup,
                              .steps = CoinSteps(17)};
const SequenceSpec kSequence2{.when = {Selected(9), kTaken9_2, Not(kSequence2Done)},
                              .doneFlag = kSequence2Done,
                              .spendsSlot = 9,
                              .firstStage = 18,
                              .startSound = sound::kPickup,
                              .steps = CoinSteps(19)};
// Needs no item, only that it has not played. Panel n goes off at n / 2 s, so panel 8 goes at 4 s,
// and the view with its sound follows at 4.5 s.
const SequenceSpec kSequence3{.when = {Not(kSequence3Done)},
                              .doneFlag = kSequence3Done,
                              .firstStage = 39,
                              .steps = {{.at = 0.5f, .panelOff = 1}, {.at = 1.0f, .panelOff = 2},
                                        {.at = 1.5f, .panelOff = 3}, {.at = 2.0f, .panelOff = 4},
                                        {.at = 2.5f, .panelOff = 5}, {.at = 3.0f, .panelOff = 6},
                                        {.at = 3.5f, .panelOff = 7}, {.at = 4.0f, .panelOff = 8},
                                        {.at = 4.5f, .stage = 40, .sound = sound::kOpens}}};
// With no firstStage, the player sees the old view for one second after the start sound, until
// step 1 shows view 77.
const SequenceSpec kSequence4{.when = {Selected(4), kTaken4_1, Not(kSequence4Done)},
                              .doneFlag = kSequence4Done,
                              .spendsSlot = 4,
                              .startSound = sound::kCrankIn,
                              .steps = {{.at = 1, .stage = 77, .sound = sound::kWinchFirstTurn},
                                        {.at = 3, .stage = 78, .sound = sound::kWinchTurns},
                                        {.at = 5, .stage = 79, .sound = sound::kWinchTurns},
                                        {.at = 7, .stage = 80, .sound = sound::kWinchTurns},
                                        {.at = 9, .stage = 81, .sound = sound::kWinchTurns},
                                        {.at = 10, .stage = 82, .sound = sound::kWinchHome}}};
// Item5use3zorl lights the item only while this sequence is not done, so clearing the lit flag
// here is final.
const SequenceSpec kSequence5{.when = {Not(kSequence5Done), kItem5_1Lit},
                              .doneFlag = kSequence5Done,
                              .clears = kItem5_1Lit,
                              .firstStage = 147,
                              .startSound = sound::kGlassEyeLights,
                              .steps = {{.at = 1.0f, .panelOff = 1}, {.at = 2.5f, .panelOff = 2},
                                        {.at = 4.0f, .panelOff = 3}, {.at = 5.5f, .panelOff = 4},
                                        {.at = 7.0f, .panelOff = 5}, {.at = 8.0f, .stage = 148}}};

}  // namespace

// ---- ZorlAmime1
ZorlAmime1::ZorlAmime1() : TimedSequence(kSequence1) {}
// The frame is registered here because the base class knows it only through SlotFrame.
void ZorlAmime1::Describe(engine::ClassInfo<ZorlAmime1>& c) {
    DescribeSequence(c, kSequence1, "Anime1", 4, {16, 17});
    c.field("Waku9", &ZorlAmime1::Waku9);
}

// ---- ZorlAmime2
ZorlAmime2::ZorlAmime2() : TimedSequence(kSequence2) {}
void ZorlAmime2::Describe(engine::ClassInfo<ZorlAmime2>& c) {
    DescribeSequence(c, kSequence2, "Anime1", 4, {18, 19});
    c.field("Waku9", &ZorlAmime2::Waku9);
}

// ---- ZorlAmime3
ZorlAmime3::ZorlAmime3() : TimedSequence(kSequence3) {}
void ZorlAmime3::Describe(engine::ClassInfo<ZorlAmime3>& c) { DescribeSequence(c, kSequence3, "Anime3", 8, {39, 40}); }

// ---- ZorlAmime4
ZorlAmime4::ZorlAmime4() : TimedSequence(kSequence4) {}
// Zero panels, since these steps change only views and sounds.
void ZorlAmime4::Describe(engine::ClassInfo<ZorlAmime4>& c) {
    DescribeSequence(c, kSequence4, "Anime4", 0, {77, 78, 79, 80, 81, 82});
    c.field("Waku4", &ZorlAmime4::Waku4);
}

// ---- ZorlAmime5
ZorlAmime5::ZorlAmime5() : TimedSequence(kSequence5) {}
// Five panels match the table's highest panelOff. SlotFrame is not overridden because no slot is
// spent.
void ZorlAmime5::Describe(engine::ClassInfo<ZorlAmime5>& c) {
    DescribeSequence(c, kSequence5, "Anime5", 5, {147, 148});
}

}  // namespace game
