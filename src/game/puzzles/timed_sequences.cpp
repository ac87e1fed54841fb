#include "game/puzzles/timed_sequences.h"

#include <array>
#include <string>

#include "game/presentation/play_se.h"
#include "game/room/strips.h"

namespace game {

namespace {
constexpr std::array<engine::GameObject* TimedSequence::*, 8> kPanels{
    &TimedSequence::PANEL1, &TimedSequence::PANEL2, &TimedSequence::PANEL3, &TimedSequence::PANEL4,
    &TimedSequence::PANEL5, &TimedSequence::PANEL6, &TimedSequence::PANEL7, &TimedSequence::PANEL8};

std::string StepName(int step) { return "mo" + std::to_string(step); }
}  // namespace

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

engine::GameObject* TimedSequence::Panel(int n) const { return this->*kPanels.at(static_cast<size_t>(n - 1)); }

void TimedSequence::Trigger() {
    for (const auto& t : spec_.when)
        if (!t.Holds()) return;
    // Done first: a second tap while the steps are pending finds the sequence played.
    flag::Set(spec_.doneFlag);
    if (spec_.spendsSlot) {
        flag::Set(flag::Spent(spec_.spendsSlot));
        flag::Clear(flag::Selected(spec_.spendsSlot));
    }
    if (spec_.clears) flag::Clear(spec_.clears);
    if (engine::GameObject* frame = SlotFrame()) frame->SetActive(false);
    if (spec_.firstStage) room::ShowStage(PanelRooms, spec_.firstStage);
    if (spec_.startSound >= 0) PlaySE(spec_.startSound);
    for (size_t i = 0; i < spec_.steps.size(); ++i) Invoke(StepName(static_cast<int>(i) + 1), spec_.steps[i].at);
}

void TimedSequence::RunStep(int step) {
    const SequenceStep& s = spec_.steps.at(static_cast<size_t>(step - 1));
    if (s.panelOff)
        if (engine::GameObject* panel = Panel(s.panelOff)) panel->SetActive(false);
    if (s.stage) room::ShowStage(PanelRooms, s.stage);
    if (s.sound >= 0) PlaySE(s.sound);
}

namespace {

using namespace flag;

// Sequences 1 and 2 share their timeline and differ in the coin, the done flag and the views.
std::vector<SequenceStep> CoinSteps(int finalStage) {
    return {{2, 1, 0}, {3, 2, 0}, {5, 3, 0}, {6, 4, 0}, {7, 0, finalStage}};
}

const SequenceSpec kSequence1{{{Selected(9)}, {kTaken9_1}, Not(kSequence1Done)}, kSequence1Done, 9, 0, 16, 1,
                              CoinSteps(17)};
const SequenceSpec kSequence2{{{Selected(9)}, {kTaken9_2}, Not(kSequence2Done)}, kSequence2Done, 9, 0, 18, 1,
                              CoinSteps(19)};
const SequenceSpec kSequence3{{Not(kSequence3Done)},
                              kSequence3Done,
                              0,
                              0,
                              39,
                              -1,
                              {{0.5f, 1, 0}, {1.0f, 2, 0}, {1.5f, 3, 0}, {2.0f, 4, 0}, {2.5f, 5, 0}, {3.0f, 6, 0},
                               {3.5f, 7, 0}, {4.0f, 8, 0}, {4.5f, 0, 40, 4}}};
const SequenceSpec kSequence4{{{Selected(4)}, {kTaken4_1}, Not(kSequence4Done)},
                              kSequence4Done,
                              4,
                              0,
                              0,
                              17,
                              {{1, 0, 77, 18}, {3, 0, 78, 19}, {5, 0, 79, 19}, {7, 0, 80, 19}, {9, 0, 81, 19},
                               {10, 0, 82, 20}}};
const SequenceSpec kSequence5{{Not(kSequence5Done), {kItem5_1Lit}},
                              kSequence5Done,
                              0,
                              kItem5_1Lit,
                              147,
                              37,
                              {{1.0f, 1, 0}, {2.5f, 2, 0}, {4.0f, 3, 0}, {5.5f, 4, 0}, {7.0f, 5, 0}, {8.0f, 0, 148}}};

}  // namespace

// ---- ZorlAmime1
ZorlAmime1::ZorlAmime1() : TimedSequence(kSequence1) {}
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
void ZorlAmime4::Describe(engine::ClassInfo<ZorlAmime4>& c) {
    DescribeSequence(c, kSequence4, "Anime4", 0, {77, 78, 79, 80, 81, 82});
    c.field("Waku4", &ZorlAmime4::Waku4);
}

// ---- ZorlAmime5
ZorlAmime5::ZorlAmime5() : TimedSequence(kSequence5) {}
void ZorlAmime5::Describe(engine::ClassInfo<ZorlAmime5>& c) {
    DescribeSequence(c, kSequence5, "Anime5", 5, {147, 148});
}

}  // namespace game
