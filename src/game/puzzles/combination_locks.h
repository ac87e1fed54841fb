// The four combination locks. Each symbol button steps through its symbols (wrapping to the
// first); the answer button compares the row with the lock's combination and, when right, shows
// the opened view. The symbols live only in the component and start at 0 on every room load.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ids.h"

namespace game {

struct LockSpec {
    int buttons;
    int highest;  // highest symbol value; the next press wraps to 0
    std::vector<int> combination{};
    int rightSound, wrongSound;
    int openedStage;
    int setsFlag = 0;  // set before the right sound, 0 for none
};

class CombinationLock : public engine::Component {
public:
    engine::GameObject* PanelRooms = nullptr;
    std::vector<engine::GameObject*> boxButton;
    std::vector<engine::PictureId> boxPicture;
    // What a screen reader calls each symbol: English, Japanese, Korean, Traditional Chinese,
    // symbol after symbol.
    std::vector<std::string> symbolNames;

    void Awake() override;
    void PushBotton(int button);  // PushBotton1.. : button 1..N
    void ChangeButtonNumberL(int buttonNo);
    void AnswerButton();

    const std::vector<int>& Symbols() const { return buttonNumber; }
    const std::vector<int>& Combination() const { return spec_.combination; }

protected:
    explicit CombinationLock(const LockSpec& rules);

    template <class T>
    static void DescribeLock(engine::ClassInfo<T>& c, const LockSpec& rules);

private:
    // Each symbol button says which of the row it is and the symbol it shows.
    void NameButtons();

    const LockSpec& spec_;
    std::vector<int> buttonNumber;
};

// ---- Zorlbox1Answer: four buttons of four symbols.
class Zorlbox1Answer : public CombinationLock {
public:
    static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3;
    static void Describe(engine::ClassInfo<Zorlbox1Answer>& c);
    Zorlbox1Answer();
};

// ---- Zorlbox2Answer: four buttons of five symbols.
class Zorlbox2Answer : public CombinationLock {
public:
    static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3, NUMBER4 = 4;
    static void Describe(engine::ClassInfo<Zorlbox2Answer>& c);
    Zorlbox2Answer();
};

// ---- Zorlbox3Answer: six buttons of four symbols; the last one stays on its first symbol.
class Zorlbox3Answer : public CombinationLock {
public:
    static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3;
    static void Describe(engine::ClassInfo<Zorlbox3Answer>& c);
    Zorlbox3Answer();
};

// ---- Zorlbox4Answer: a four-digit keypad that also records that the bay is shut.
class Zorlbox4Answer : public CombinationLock {
public:
    static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3, NUMBER4 = 4, NUMBER5 = 5, NUMBER6 = 6,
                         NUMBER7 = 7, NUMBER8 = 8, NUMBER9 = 9;
    static void Describe(engine::ClassInfo<Zorlbox4Answer>& c);
    Zorlbox4Answer();
};

}  // namespace game
