// The hint window's contents. The room's chain of steps comes with the content, one HintStep
// per step under `Steps`, in chain order; RoomHints shows the first step the flags say is not
// done yet (and that applies now), in the player's language: a nudge first, and the plain
// answer once the player asks for it. A new step starts again with its nudge.
#pragma once

#include <string>
#include <vector>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/platform.h"

namespace game {

class HintStep : public engine::Component {
public:
    static void Describe(engine::ClassInfo<HintStep>& c);

    std::string Id;                  // for the room's checks and reports
    std::vector<int> Done;           // all set: the step is done; none named: never done (a way out)
    std::vector<int> Needs;          // all must be set for the step to apply
    std::vector<int> Unless;         // any set: the step does not apply (the other ending's road)
    std::vector<std::string> Does;   // the handlers that take the step, "Class.Handler[ with N.k]"
    std::string Nudge, NudgeJapanese, NudgeKorean, NudgeChinese;
    std::string Answer, AnswerJapanese, AnswerKorean, AnswerChinese;

    bool IsDone() const;
    bool Applies() const;
    const std::string& NudgeIn(engine::Language language) const;
    const std::string& AnswerIn(engine::Language language) const;
};

class RoomHints : public engine::Component {
public:
    static void Describe(engine::ClassInfo<RoomHints>& c);

    engine::GameObject* Steps = nullptr;       // its children carry the steps
    engine::GameObject* NudgeLabel = nullptr;
    engine::GameObject* AnswerLabel = nullptr;
    engine::GameObject* AnswerButton = nullptr;  // asks for the answer; hidden once it shows

    void Start() override;
    void Update() override;
    void ShowAnswer();

    // The step shown for the flags as they are now; null when no step applies.
    const HintStep* Current() const;
    // The chain, in order, as the scene gave it.
    const std::vector<const HintStep*>& Chain() const { return steps_; }

private:
    void Show();

    std::vector<const HintStep*> steps_;
    const HintStep* shown_ = nullptr;
    bool answerShown_ = false;
    engine::Language language_ = engine::Language::English;
};

}  // namespace game
