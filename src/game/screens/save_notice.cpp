/*
 * Turns a save failure into the name of one label under the notice, shows that label, hides the
 * other reasons and then activates the notice.
 */
#include "game/screens/save_notice.h"

#include <string_view>

namespace game {

namespace {

std::string_view ReasonName(engine::SaveFailure why) {
    switch (why) {
        case engine::SaveFailure::Full: return "Full";
        case engine::SaveFailure::NotAllowed: return "NotAllowed";
        case engine::SaveFailure::OtherCopy: return "OtherCopy";
        // Leaves the switch for the shared return below, which also catches a value outside the
        // enum.
        case engine::SaveFailure::Failed: break;
    }
    return "Failed";
}

// Limits the switching to reason labels; children with other names keep their state.
bool IsReason(std::string_view name) {
    return name == "Full" || name == "NotAllowed" || name == "OtherCopy" || name == "Failed" || name == "FailedKept";
}

}  // namespace

void ShowNotSaved(engine::GameObject* notice, engine::SaveFailure why, bool earlierSaveKept) {
    if (!notice) return;
    std::string_view shown = ReasonName(why);
    // "The previous one is kept" only where there is one to keep.
    if (shown == "Failed" && earlierSaveKept && notice->Find("FailedKept")) shown = "FailedKept";
    for (const auto& child : notice->Children())
        if (IsReason(child->Name())) child->SetActive(child->Name() == shown);
    notice->SetActive(true);
}

}  // namespace game
