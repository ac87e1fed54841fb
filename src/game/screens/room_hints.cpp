/*
 * Finds the hint that fits the player's progress and writes it to the labels. Start gathers the
 * HintStep components in child order, Current picks one from the flags, and Show draws it from
 * shown_ and answerShown_. Update and ShowAnswer change those two fields and then call Show, so
 * the labels and the button stay in step with them.
 */
#include "game/presentation/in_language.h"
#include "game/screens/room_hints.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/presentation/play_se.h"
#include "game/presentation/sounds.h"
#include "game/state/flags.h"
#include "game/state/progress_flags.h"

namespace game {

namespace {

// An empty result accepts the number; otherwise the text says what kind of flag was expected.
std::string ProgressFlagOnly(std::int64_t n) {
    return flag::IsProgress(n) ? "" : "a progress flag of the room (held, spent, taken, effect or done)";
}

// True for an empty list: a step with no Needs is not held back by them, and IsDone has to test
// for emptiness itself.
bool AllSet(const std::vector<int>& flags) {
    return std::all_of(flags.begin(), flags.end(), [](int n) { return flag::IsSet(n); });
}

void SetLabel(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->GetComponent<engine::Text>(); label && label->GetText() != text) label->SetText(text);
}

}  // namespace

void HintStep::Describe(engine::ClassInfo<HintStep>& c) {
    c.field("Id", &HintStep::Id);
    c.field("Done", &HintStep::Done, ProgressFlagOnly);
    c.field("Needs", &HintStep::Needs, ProgressFlagOnly);
    c.field("Unless", &HintStep::Unless, ProgressFlagOnly);
    c.field("Does", &HintStep::Does);
    c.field("Nudge", &HintStep::Nudge);
    c.field("NudgeJapanese", &HintStep::NudgeJapanese);
    c.field("NudgeKorean", &HintStep::NudgeKorean);
    c.field("NudgeChinese", &HintStep::NudgeChinese);
    c.field("Answer", &HintStep::Answer);
    c.field("AnswerJapanese", &HintStep::AnswerJapanese);
    c.field("AnswerKorean", &HintStep::AnswerKorean);
    c.field("AnswerChinese", &HintStep::AnswerChinese);
}

// Without the emptiness test, a step that names no Done flags would count as done at once and
// never be shown.
bool HintStep::IsDone() const { return !Done.empty() && AllSet(Done); }

bool HintStep::Applies() const {
    // With Needs {a, b} and Unless {c}, the step applies only while a and b are set and c is
    // clear.
    return AllSet(Needs) && std::none_of(Unless.begin(), Unless.end(), [](int n) { return flag::IsSet(n); });
}

const std::string& HintStep::NudgeIn(engine::Language language) const {
    return InLanguage(language, Nudge, NudgeJapanese, NudgeKorean, NudgeChinese);
}

const std::string& HintStep::AnswerIn(engine::Language language) const {
    return InLanguage(language, Answer, AnswerJapanese, AnswerKorean, AnswerChinese);
}

void RoomHints::Describe(engine::ClassInfo<RoomHints>& c) {
    c.field("Steps", &RoomHints::Steps);
    c.field("NudgeLabel", &RoomHints::NudgeLabel);
    c.field("AnswerLabel", &RoomHints::AnswerLabel);
    c.field("AnswerButton", &RoomHints::AnswerButton);
    c.handler("ShowAnswer", &RoomHints::ShowAnswer);
}

void RoomHints::Start() {
    // Read once, so a language changed later takes effect at the next Start.
    language_ = engine().Device().SystemLanguage();
    // Cleared first, so that a repeated Start does not list the chain twice.
    steps_.clear();
    if (Steps)
        for (const auto& child : Steps->Children())
            if (const auto* step = child->GetComponent<HintStep>()) steps_.push_back(step);
    shown_ = Current();
    answerShown_ = false;
    Show();
}

// If the first step is done, the second does not apply and the third is open, the third is
// returned. A step that is never done hides those after it for as long as it applies.
const HintStep* RoomHints::Current() const {
    for (const auto* step : steps_)
        if (!step->IsDone() && step->Applies()) return step;
    return nullptr;
}

// The flags change under the window (a continued game, a step taken with the window shut), so
// the step is judged again every frame; the labels change only when the step does.
void RoomHints::Update() {
    const HintStep* now = Current();
    if (now == shown_) return;
    shown_ = now;
    // Must precede Show, or the new step would open with its answer already out.
    answerShown_ = false;
    Show();
}

void RoomHints::ShowAnswer() {
    PlaySE(sound::kWindow);
    // With no current step, Show still leaves the answer blank and the button hidden.
    answerShown_ = true;
    Show();
}

void RoomHints::Show() {
    static const std::string none;
    SetLabel(NudgeLabel, shown_ ? shown_->NudgeIn(language_) : none);
    SetLabel(AnswerLabel, shown_ && answerShown_ ? shown_->AnswerIn(language_) : none);
    if (AnswerButton) AnswerButton->SetActive(shown_ && !answerShown_);
}

}  // namespace game
