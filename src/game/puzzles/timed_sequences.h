// The five timed sequences. A trigger tests its flags, records the sequence as done (so it runs
// once per game), makes its item changes and schedules every step by name at once, each delay
// counted from the trigger. Steps test nothing: they run wherever the player has gone since.
#pragma once

#include <vector>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "game/state/flags.h"

namespace game {

struct SequenceStep {
    float at;          // seconds after the trigger
    int panelOff = 0;  // PANEL number switched off, 0 for none
    int stage = 0;     // view shown, 0 for none
    int sound = -1;    // played after the view, -1 for none
};

struct SequenceSpec {
    std::vector<flag::Test> when{};
    int doneFlag;
    int spendsSlot = 0;   // 0 for none
    int clears = 0;       // a further flag cleared at the trigger, 0 for none
    int firstStage = 0;   // 0: the view stays at the trigger
    int startSound = -1;  // -1 for none
    std::vector<SequenceStep> steps{};
};

class TimedSequence : public engine::Component {
public:
    engine::GameObject* PanelRooms = nullptr;
    engine::GameObject* PANEL1 = nullptr;
    engine::GameObject* PANEL2 = nullptr;
    engine::GameObject* PANEL3 = nullptr;
    engine::GameObject* PANEL4 = nullptr;
    engine::GameObject* PANEL5 = nullptr;
    engine::GameObject* PANEL6 = nullptr;
    engine::GameObject* PANEL7 = nullptr;
    engine::GameObject* PANEL8 = nullptr;

    void Trigger();
    void RunStep(int step);  // mo1.. : step 1..N

protected:
    explicit TimedSequence(const SequenceSpec& rules) : spec_(rules) {}
    // The selection frame of the slot the sequence spends, if any.
    virtual engine::GameObject* SlotFrame() const { return nullptr; }

    template <class T>
    static void DescribeSequence(engine::ClassInfo<T>& c, const SequenceSpec& rules, const char* trigger, int panels,
                                 std::initializer_list<int> stages);

private:
    engine::GameObject* Panel(int n) const;
    const SequenceSpec& spec_;
};

// ---- ZorlAmime1: coin 9.1 into the machine.
class ZorlAmime1 : public TimedSequence {
public:
    static void Describe(engine::ClassInfo<ZorlAmime1>& c);
    ZorlAmime1();
    engine::GameObject* Waku9 = nullptr;

protected:
    engine::GameObject* SlotFrame() const override { return Waku9; }
};

// ---- ZorlAmime2: coin 9.2 into the same machine; its trigger is also named Anime1.
class ZorlAmime2 : public TimedSequence {
public:
    static void Describe(engine::ClassInfo<ZorlAmime2>& c);
    ZorlAmime2();
    engine::GameObject* Waku9 = nullptr;

protected:
    engine::GameObject* SlotFrame() const override { return Waku9; }
};

// ---- ZorlAmime3: eight overlays off, half a second apart.
class ZorlAmime3 : public TimedSequence {
public:
    static void Describe(engine::ClassInfo<ZorlAmime3>& c);
    ZorlAmime3();
};

// ---- ZorlAmime4: item 4.1 spent, then six views in turn.
class ZorlAmime4 : public TimedSequence {
public:
    static void Describe(engine::ClassInfo<ZorlAmime4>& c);
    ZorlAmime4();
    engine::GameObject* Waku4 = nullptr;

protected:
    engine::GameObject* SlotFrame() const override { return Waku4; }
};

// ---- ZorlAmime5: the lit item 5.1 goes back to its first state.
class ZorlAmime5 : public TimedSequence {
public:
    static void Describe(engine::ClassInfo<ZorlAmime5>& c);
    ZorlAmime5();
};

}  // namespace game
