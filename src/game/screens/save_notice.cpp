#include "game/screens/save_notice.h"

#include <string_view>

namespace game {

namespace {

std::string_view ReasonName(engine::SaveFailure why) {
    switch (why) {
        case engine::SaveFailure::Full: return "Full";
        case engine::SaveFailure::NotAllowed: return "NotAllowed";
        case engine::SaveFailure::OtherCopy: return "OtherCopy";
        case engine::SaveFailure::Failed: break;
    }
    return "Failed";
}

bool IsReason(std::string_view name) {
    return name == "Full" || name == "NotAllowed" || name == "OtherCopy" || name == "Failed";
}

}  // namespace

void ShowNotSaved(engine::GameObject* notice, engine::SaveFailure why) {
    if (!notice) return;
    for (const auto& child : notice->Children())
        if (IsReason(child->Name())) child->SetActive(child->Name() == ReasonName(why));
    notice->SetActive(true);
}

}  // namespace game
