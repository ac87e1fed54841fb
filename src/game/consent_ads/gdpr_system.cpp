#include "game/consent_ads/gdpr_system.h"

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "game/consent_ads/ad_settings.h"
#include "game/presentation/fade_manager.h"
#include "game/presentation/shown.h"
#include "game/screens/outside_links.h"
#include "game/screens/save_notice.h"
#include "game/state/flags.h"
#include "game/state/progress_store.h"

namespace game {

namespace {

// Compared as they stand, leading space included.
constexpr std::array<std::string_view, 31> kConsentRegion = {
    " Iceland",  " Ireland",  " United Kingdom of Great Britain",
    " Italy",    " Estonia",  " Austria",
    " Netherlands", " Cyprus", " Greece",
    " Croatia",  " Sweden",   " Spain",
    " Slovakia", " Slovenia", " Czech Republic",
    " Denmark",  " Germany",  " Norway",
    " Hungary",  " Finland",  " France",
    " Bulgaria", " Belgium",  " Poland",
    " Portugal", " Malta",    " Latvia",
    " Lithuania", " Liechtenstein", " Romania",
    " Luxembourg",
};

// Parts of member states that the country list names as entries of their own: the union's law,
// and so the consent question, applies there as in Finland (Åland) and France (the others).
constexpr std::array<std::string_view, 7> kRegionsOfConsentCountries = {
    " Åland Islands", " Réunion", " Guadeloupe", " Martinique", " French Guiana", " Mayotte", " Saint Martin",
};

constexpr float kLeaveFade = 3.0f;
// Long enough to read why the answer was not kept before the screen fades.
constexpr float kNotSavedReading = 4.0f;

}  // namespace

// An exact comparison, with no trimming or case folding: " France" matches, but "France" and the "
// France, FR" that CountryPicker writes to its CountryName do not.
bool IsConsentRegionName(std::string_view displayName) {
    auto in = [&](const auto& names) { return std::find(names.begin(), names.end(), displayName) != names.end(); };
    return in(kConsentRegion) || in(kRegionsOfConsentCountries);
}

void gdprSystem::Describe(engine::ClassInfo<gdprSystem>& c) {
    c.field("KUNI", &gdprSystem::KUNI);
    c.field("TANK", &gdprSystem::TANK);
    c.field("APPEND", &gdprSystem::APPEND);
    c.field("GDAD", &gdprSystem::GDAD);
    c.field("NotSaved", &gdprSystem::NotSaved);
    c.handler("Selectbutton", &gdprSystem::Selectbutton);
    c.handler("YesButton", &gdprSystem::YesButton);
    c.handler("NoButton", &gdprSystem::NoButton);
    c.handler("AppYes", &gdprSystem::AppYes);
    c.handler("AppNo", &gdprSystem::AppNo);
    c.handler("PrivacyPolicyPUSH", &gdprSystem::PrivacyPolicyPUSH);
    c.handler("Save", &gdprSystem::Save);
    c.handler("LeaveNow", &gdprSystem::LeaveNow);
}

void gdprSystem::Selectbutton() {
    // Set for both outcomes, but not yet saved here; for a region player it reaches the store with
    // the save that follows YesButton.
    flag::SetConsent(flag::kConsentDone);
    if (KUNI && IsConsentRegionName(KUNI->GetText())) {
        // Nothing is stored until the player answers.
        SetShown(GDAD, true);
        return;
    }
    LeaveForTitle();
}

void gdprSystem::YesButton() {
    // Must precede LeaveForTitle, whose save would otherwise miss it.
    flag::SetConsent(flag::kNonPersonalisedAds);
    LeaveForTitle();
}

void gdprSystem::NoButton() { SetShown(APPEND, true); }

// Quits without calling Save, so this class stores no answer for a player who refuses.
void gdprSystem::AppYes() { engine().Device().Quit(); }

void gdprSystem::AppNo() { SetShown(APPEND, false); }

void gdprSystem::PrivacyPolicyPUSH() {
    const bool japanese = engine().Device().SystemLanguage() == engine::Language::Japanese;
    engine().Device().OpenUrl(std::string(japanese ? links::kPrivacyPolicyJapanese : links::kPrivacyPolicyEnglish));
}

void gdprSystem::Save() { SaveConsentFlags(); }

// An answer the store refused is told, and asked again at the next start, when it is written
// again; this run goes on with it.
void gdprSystem::LeaveForTitle() {
    SetShown(TANK, true);
    SaveConsentFlagsThen([self = engine::Ref<gdprSystem>(this)](bool saved) {
        if (!self) return;
        if (saved) {
            self->LeaveNow();
            return;
        }
        ShowNotSaved(self->NotSaved, self->engine().Store().LastFailure(), false);  // an answer not kept is asked again
        self->Invoke("LeaveNow", kNotSavedReading);
    });
}

void gdprSystem::LeaveNow() { LoadLevel("title", kLeaveFade); }

}  // namespace game
