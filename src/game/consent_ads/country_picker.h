// Fills the consent screen's drop-down with every country and its flag, and shows the chosen
// one's flag and its name with its code.
#pragma once

#include <vector>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/ui.h"
#include "game/consent_ads/country_list.h"

namespace game {

class CountryPicker : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CountryPicker>& c);

    engine::Image* Flag = nullptr;
    engine::Text* CountryName = nullptr;
    engine::Dropdown* CountryList = nullptr;

    void Awake() override;
    void OnCountriesListChange(int flagIndex);

private:
    std::vector<Country> countries_;
};

}  // namespace game
