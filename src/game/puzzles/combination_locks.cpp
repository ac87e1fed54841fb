/*
 * Runs the combination locks through one shared class, with each lock's differences held in a
 * LockSpec. A symbol button's handler plays the click, advances that button's value and swaps its
 * picture; the answer button compares the values with the combination and either shakes the lock
 * or opens the view. The values in buttonNumber are the lock's state, and both the pictures and
 * the screen-reader text follow from them. Answering does not reset them, so after a wrong answer
 * the player continues from the same row.
 */
#include "game/puzzles/combination_locks.h"

#include <algorithm>
#include <string>

#include "engine/access_tree.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "game/presentation/play_se.h"
#include "game/presentation/sounds.h"
#include "game/puzzles/lock_shake.h"
#include "game/room/strips.h"
#include "game/state/flags.h"

namespace game {

// Sizes the scene lists from the rules: a highest symbol of 3 needs 4 pictures, because 0 counts
// too. The spec is held by reference, so it must outlive the component; the specs below are
// namespace constants for that reason.
CombinationLock::CombinationLock(const LockSpec& rules)
    : boxButton(static_cast<size_t>(rules.buttons), nullptr),
      boxPicture(static_cast<size_t>(rules.highest + 1)),
      spec_(rules),
      buttonNumber(static_cast<size_t>(rules.buttons), 0) {}

// Defined here rather than in the header, so it can only be instantiated from this file, where the
// four Describe methods call it.
template <class T>
void CombinationLock::DescribeLock(engine::ClassInfo<T>& c, const LockSpec& rules) {
    // A pointer to a base member has the base's type, so each one is cast to a member of T to suit
    // T's class info.
    c.field("PanelRooms", static_cast<engine::GameObject* T::*>(&CombinationLock::PanelRooms));
    c.field("boxButton", static_cast<std::vector<engine::GameObject*> T::*>(&CombinationLock::boxButton));
    c.field("boxPicture", static_cast<std::vector<engine::PictureId> T::*>(&CombinationLock::boxPicture));
    c.field("symbolNames", static_cast<std::vector<std::string> T::*>(&CombinationLock::symbolNames));
    // Handler names count from 1 and each closure holds its own copy of the number, so PushBotton3
    // always pushes button 3.
    for (int button = 1; button <= rules.buttons; ++button)
        c.handler("PushBotton" + std::to_string(button),
                  std::function<void(T&)>([button](T& lock) { lock.PushBotton(button); }));
    c.handler("AnswerButton", std::function<void(T&)>([](T& lock) { lock.AnswerButton(); }));
    room::DescribeStageHandlers(c, {rules.openedStage});
}

void CombinationLock::Awake() {
    std::fill(buttonNumber.begin(), buttonNumber.end(), 0);
    NameButtons();
}

void CombinationLock::NameButtons() {
    // The closure lives on the button, not on the lock, so it holds a Ref and checks it on every
    // call instead of keeping a bare pointer.
    engine::Ref<CombinationLock> self(this);
    for (size_t b = 0; b < boxButton.size(); ++b) {
        auto* button = boxButton[b] ? boxButton[b]->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        button->describe = [self, b](engine::Language l) -> std::string {
            CombinationLock* lock = self.Get();
            auto* button = lock && lock->boxButton[b] ? lock->boxButton[b]->GetComponent<engine::Button>() : nullptr;
            if (!button || b >= lock->buttonNumber.size()) return "";
            const size_t i = engine::LabelIndex(l);
            std::string name = i < button->label.size() ? button->label[i] : "";
            // Names are stored four languages to a symbol: symbol 2 in language index 1 is entry 2
            // * 4 + 1 = 9. A missing name leaves the button's label alone.
            const size_t symbol = static_cast<size_t>(lock->buttonNumber[b]) * 4 + i;
            if (symbol < lock->symbolNames.size()) name += (name.empty() ? "" : ": ") + lock->symbolNames[symbol];
            return name;
        };
    }
}

void CombinationLock::PushBotton(int button) {
    PlaySE(sound::kLockButton);
    // Handlers count buttons from 1, the row from 0.
    ChangeButtonNumberL(button - 1);
}

void CombinationLock::ChangeButtonNumberL(int buttonNo) {
    if (buttonNo < 0 || buttonNo >= spec_.buttons) return;
    int& value = buttonNumber[static_cast<size_t>(buttonNo)];
    value += 1;
    // With a highest symbol of 3, the presses go 1, 2, 3 and then back to 0.
    if (value > spec_.highest) value = 0;
    // A scene with too few buttons or pictures is a content fault: say so, keep the value.
    const size_t v = static_cast<size_t>(value), b = static_cast<size_t>(buttonNo);
    engine::Image* image = b < boxButton.size() && boxButton[b] ? boxButton[b]->GetComponent<engine::Image>() : nullptr;
    if (!image || v >= boxPicture.size()) {
        engine().Log(engine::LogGroup::Content, gameObject().Path() + ": lock button " + std::to_string(buttonNo + 1) +
                                                    " has no image or no picture for symbol " + std::to_string(value));
        return;
    }
    image->picture = boxPicture[v];
}

void CombinationLock::AnswerButton() {
    // Reads buttonNumber by the combination's length, so a combination must not be longer than the
    // lock's button count. The first mismatch ends the check with the wrong-answer response.
    for (size_t i = 0; i < spec_.combination.size(); ++i) {
        if (buttonNumber[i] != spec_.combination[i]) {
            PlaySE(spec_.wrongSound);
            if (auto* shake = gameObject().GetComponent<LockShake>()) shake->Shake();
            return;
        }
    }
    // The flag is set before the view changes, so anything that reads flags while the new view
    // appears finds it already set.
    if (spec_.setsFlag) flag::Set(spec_.setsFlag);
    PlaySE(spec_.rightSound);
    room::ShowStage(PanelRooms, spec_.openedStage);
}

// ---- Zorlbox1Answer

namespace {
using L1 = Zorlbox1Answer;
const LockSpec kLock1{.buttons = 4,
                      .highest = L1::NUMBER3,
                      .combination = {L1::NUMBER3, L1::NUMBER3, L1::NUMBER2, L1::NUMBER3},
                      .rightSound = sound::kOpens,
                      .wrongSound = sound::kWrongAnswer,
                      .openedStage = 54};
}
Zorlbox1Answer::Zorlbox1Answer() : CombinationLock(kLock1) {}
void Zorlbox1Answer::Describe(engine::ClassInfo<Zorlbox1Answer>& c) { DescribeLock(c, kLock1); }

// ---- Zorlbox2Answer

namespace {
using L2 = Zorlbox2Answer;
const LockSpec kLock2{.buttons = 4,
                      .highest = L2::NUMBER4,
                      .combination = {L2::NUMBER2, L2::NUMBER3, L2::NUMBER1, L2::NUMBER4},
                      .rightSound = sound::kOpens,
                      .wrongSound = sound::kWrongAnswer,
                      .openedStage = 65};
}
Zorlbox2Answer::Zorlbox2Answer() : CombinationLock(kLock2) {}
void Zorlbox2Answer::Describe(engine::ClassInfo<Zorlbox2Answer>& c) { DescribeLock(c, kLock2); }

// ---- Zorlbox3Answer

namespace {
using L3 = Zorlbox3Answer;
// The sixth value is 0, which is where Awake puts every button, so a row solved from the start
// never needs the last button pressed.
const LockSpec kLock3{.buttons = 6,
                      .highest = L3::NUMBER3,
                      .combination = {L3::NUMBER2, L3::NUMBER1, L3::NUMBER3, L3::NUMBER2, L3::NUMBER1, L3::NUMBER0},
                      .rightSound = sound::kOpens,
                      .wrongSound = sound::kWrongAnswer,
                      .openedStage = 68};
}
Zorlbox3Answer::Zorlbox3Answer() : CombinationLock(kLock3) {}
void Zorlbox3Answer::Describe(engine::ClassInfo<Zorlbox3Answer>& c) { DescribeLock(c, kLock3); }

// ---- Zorlbox4Answer

namespace {
using L4 = Zorlbox4Answer;
// The keypad goes through the same stepping as the symbol locks: its digits 7, 3, 6, 9 take that
// many presses from 0, and a tenth press returns a button to 0.
const LockSpec kLock4{.buttons = 4,
                      .highest = L4::NUMBER9,
                      .combination = {L4::NUMBER7, L4::NUMBER3, L4::NUMBER6, L4::NUMBER9},
                      .rightSound = sound::kKeypadRight,
                      .wrongSound = sound::kKeypadWrong,
                      .openedStage = 123,
                      .setsFlag = flag::kItem10_3InPlace};
}
Zorlbox4Answer::Zorlbox4Answer() : CombinationLock(kLock4) {}
void Zorlbox4Answer::Describe(engine::ClassInfo<Zorlbox4Answer>& c) { DescribeLock(c, kLock4); }

}  // namespace game
