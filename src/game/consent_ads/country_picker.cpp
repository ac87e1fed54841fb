/*
 * Loads the countries in Awake, mirrors them into the drop-down and keeps the flag and name in
 * step with the selection. An option's index is also its index in countries_, so both must keep
 * the same order.
 */
#include "game/consent_ads/country_picker.h"

#include "engine/life.h"

namespace game {

void CountryPicker::Describe(engine::ClassInfo<CountryPicker>& c) {
    c.field("Flag", &CountryPicker::Flag);
    c.field("CountryName", &CountryPicker::CountryName);
    c.field("CountryList", &CountryPicker::CountryList);
}

void CountryPicker::Awake() {
    countries_ = LoadCountryList();
    if (!CountryList) return;
    CountryList->ClearOptions();
    // The listener can outlive this picker, hence a Ref that is checked at call time.
    engine::Ref<CountryPicker> self(this);
    CountryList->AddListener([self](int index) {
        if (auto* picker = self.Get(); picker && !picker->IsDestroyed()) picker->OnCountriesListChange(index);
    });
    for (const auto& country : countries_) CountryList->AddOption({country.name, country.flag});
    // New options do not touch the caption by themselves.
    CountryList->RefreshCaption();
    // Shows the first country before any choice is made; with an empty list the range check makes
    // this a no-op.
    OnCountriesListChange(0);
}

void CountryPicker::OnCountriesListChange(int flagIndex) {
    if (flagIndex < 0 || flagIndex >= static_cast<int>(countries_.size())) return;
    const auto& country = countries_[static_cast<size_t>(flagIndex)];
    if (Flag) Flag->picture = country.flag;
    if (CountryName) CountryName->SetText(country.name + ", " + country.code);
}

}  // namespace game
