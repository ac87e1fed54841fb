// The country list the build assembles and the consent check's exact names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets.h"
#include "game/consent_ads/ad_settings.h"
#include "game/consent_ads/country_list.h"
#include "game/consent_ads/gdpr_system.h"

namespace {

// Checks the country table from three sides: the built table must parse without an error into 249
// entries, broken tables must each give one exact error and no entries, and the consent check must
// tell names apart to the last space and letter case. BuiltList feeds the first of these: it reads
// the file in binary, hands the text to ParseCountryTable and records a failure if an error comes
// back, yet still returns the list. A name keeps its leading space throughout, so what the parser
// returns goes to IsConsentRegionName unchanged.
std::vector<game::Country> BuiltList(engine::Assets& assets) {
    std::ifstream in(assets.Resolve(game::settings::kCountryTable), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto list = game::ParseCountryTable(text.str(), assets, error);
    EXPECT_EQ(error, "");
    return list;
}

TEST(CountryList, TheBuiltTableHasEveryCodeInOrderWithItsFlag) {
    engine::Assets assets(ROOMESCAPE_CONTENT_DIR);
    auto list = BuiltList(assets);
    // Ends the test on a wrong count, because front() and back() on an empty list are undefined
    // behaviour.
    ASSERT_EQ(list.size(), 249u);
    EXPECT_EQ(list.front().code, "AD");
    EXPECT_EQ(list.front().name, " Andorra") << "the first entry is what an untouched picker confirms";
    EXPECT_EQ(list.back().code, "ZW");
    // A set makes the comparison below independent of the table's order, and it fails both for a
    // code that is missing and for one too many.
    std::set<std::string> region;
    for (const auto& c : list) {
        EXPECT_TRUE(std::filesystem::exists(assets.Resolve(assets.PicturePath(c.flag)))) << c.code;
        if (game::IsConsentRegionName(c.name)) region.insert(c.code);
    }
    // Each name of the region appears, spelt as the check compares it: the economic area and the
    // United Kingdom, and the parts of Finland and France that the list names on their own.
    const std::set<std::string> expected{"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR",
                                         "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL",
                                         "PT", "RO", "SE", "SI", "SK", "AX", "GF", "GP", "MF", "MQ", "RE", "YT"};
    EXPECT_EQ(region, expected);
}

TEST(CountryList, ABrokenTableIsRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"AD\t Andorra\nae\t United Arab Emirates\n", "line 2: expected a two-letter code, found \"ae\""},
        {"AD\tAndorra\n", "line 1: expected a name after one space, found \"Andorra\""},
        {"AD\t  Andorra\n", "line 1: expected a name after one space, found \"  Andorra\""},
        {"AD\n", "line 1: expected a name after one space, found \"\""},
        {"AE\t United Arab Emirates\nAD\t Andorra\n", "line 2: expected codes in order, found AD after AE"},
        {"", "the table lists no country"},
    };
    for (const auto& c : cases) {
        engine::Assets assets;
        std::string error;
        auto list = game::ParseCountryTable(c.text, assets, error);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(list.empty());
    }
}

TEST(ConsentRegion, OnlyTheExactListedNamesMatch) {
    struct Case {
        const char* name;
        bool listed;
        const char* why;
    };
    const Case cases[] = {
        {" Czech Republic", true, "as listed"},
        {" Norway", true, "outside the union, inside the economic area"},
        {" United Kingdom of Great Britain", true, "the game's own spelling"},
        {" Switzerland", false, "not in the region"},
        {" Åland Islands", true, "a part of Finland with an entry of its own"},
        {" Réunion", true, "a part of France with an entry of its own"},
        {" Saint Martin", true, "the French part of the island, in the union"},
        {" Saint Barthélemy", false, "left the union in 2012"},
        {" Greenland", false, "Denmark's, but outside the union and the economic area"},
        {" Faroe Islands", false, "the same"},
        {" Svalbard and Jan Mayen", false, "Norway's, but outside the economic area"},
        {"Czech Republic", false, "without its leading space"},
        {" Czech republic", false, "case counts"},
        {" Czech Republic ", false, "a trailing space counts"},
        {" Czechia", false, "a package's newer name is not ours"},
        {" Czech Republic, CZ", false, "the label with the code is never the one compared"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::IsConsentRegionName(c.name), c.listed) << c.name << ": " << c.why;
}

}  // namespace
