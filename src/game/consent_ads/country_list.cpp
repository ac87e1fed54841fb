/*
 * Turns the country table's text into an ordered list with flag pictures, refusing the whole table
 * at the first bad line. LoadCountryList resolves and reads the file, hands the text to
 * ParseCountryTable, and logs a failure of either step with the path in front. The error string
 * carries the outcome between them: once it is non-empty, the list comes back empty.
 */
#include "game/consent_ads/country_list.h"

#include "engine/bounded_file.h"
#include "engine/engine.h"
#include "engine/split.h"
#include "game/consent_ads/ad_settings.h"

namespace game {

namespace {

bool IsCode(const std::string& s) { return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z'; }

std::string FlagPath(const std::string& code) {
    // Needs a code that IsCode accepted, as the shift is right for A to Z alone: "JP" gives
    // consent/flags/jp.webp.
    std::string lower = code;
    for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
    return "consent/flags/" + lower + ".webp";
}

}  // namespace

std::vector<Country> ParseCountryTable(const std::string& text, engine::Assets& assets, std::string& error) {
    std::vector<Country> countries;
    int number = 0;
    for (const std::string_view line : engine::SplitOn(text, '\n')) {
        ++number;
        if (line.empty()) continue;
        auto tab = line.find('\t');
        // Without a tab the whole line becomes the code and the name stays empty, which the checks
        // below refuse.
        std::string code(line.substr(0, tab));
        std::string name(tab == std::string::npos ? "" : line.substr(tab + 1));
        std::string where = "line " + std::to_string(number) + ": ";
        if (!IsCode(code)) {
            error = where + "expected a two-letter code, found \"" + code + "\"";
            return {};
        }
        // The size test comes first so that name[1] exists: " Italy" passes, "Italy" and a lone
        // space do not.
        if (name.size() < 2 || name[0] != ' ' || name[1] == ' ') {
            error = where + "expected a name after one space, found \"" + name + "\"";
            return {};
        }
        // Equal codes fail too, so a duplicate is refused along with a wrong order.
        if (!countries.empty() && countries.back().code >= code) {
            error = where + "expected codes in order, found " + code + " after " + countries.back().code;
            return {};
        }
        countries.push_back({code, name, assets.Picture(FlagPath(code))});
    }
    if (countries.empty()) error = "the table lists no country";
    return countries;
}

std::vector<Country> LoadCountryList() {
    auto& e = engine::Engine::Current();
    const auto path = e.GetAssets().Resolve(settings::kCountryTable);
    // 249 short lines; anything near the limit is not the table.
    constexpr std::size_t kTableLimit = 1u << 20;
    std::string text, error;
    std::vector<Country> countries;
    if (!engine::ReadBoundedFile(path, kTableLimit, text, error)) {
        error = "cannot read the table (a regular file of at most " + engine::DescribeBytes(kTableLimit) + "): " + error;
    } else {
        countries = ParseCountryTable(text, e.GetAssets(), error);
    }
    if (!error.empty()) e.Log(engine::LogGroup::Content, path.string() + ": " + error);
    return countries;
}

}  // namespace game
