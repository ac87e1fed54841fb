// The consent screen: confirms the chosen country; players in the consent region (the European
// Economic Area and the United Kingdom) must agree to the advertising or leave the app. The
// answer goes to GdManager's two flags and to the store.
#pragma once

#include <string_view>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace game {

// True for the exact display names of the consent region's countries.
bool IsConsentRegionName(std::string_view displayName);

class gdprSystem : public engine::Component {
public:
    static void Describe(engine::ClassInfo<gdprSystem>& c);

    engine::Text* KUNI = nullptr;
    engine::GameObject* TANK = nullptr;
    engine::GameObject* APPEND = nullptr;
    engine::GameObject* GDAD = nullptr;
    engine::GameObject* NotSaved = nullptr;  // the answer was not stored, and why

    void Selectbutton();
    void YesButton();
    void NoButton();
    void AppYes();
    void AppNo();
    void PrivacyPolicyPUSH();
    void Save();
    void LeaveNow();

private:
    void LeaveForTitle();
};

}  // namespace game
