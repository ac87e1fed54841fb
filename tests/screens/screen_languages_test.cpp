// Every screen speaks the player's language: each label written in the scenes carries its
// Japanese, Korean and Traditional Chinese text, and the consent screen shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform.h"
#include "engine/ui.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Labels that stay as they are in every language.
const std::set<std::string> kKeptAsWritten{
    "Screen/Panel/Picker/Label",  // the chosen country, spelt as the consent check compares it
    "SNSWindow/Card/Twitter/Label", "SNSWindow/Card/Facebook/Label", "SNSWindow/Card/YouTube/Label",  // names
};

bool HasLatinLetters(const std::string& s) { return std::regex_search(s, std::regex("[A-Za-z]")); }

// Object paths of the labels with Latin text and without all three translations.
void Untranslated(const json& objects, const std::string& parent, std::vector<std::string>& out) {
    if (!objects.is_array()) return;
    for (const auto& o : objects) {
        if (!o.is_object() || !o.contains("name")) continue;
        std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        if (o.contains("text") && HasLatinLetters(o["text"].value("text", "")) && !kKeptAsWritten.count(path)) {
            bool translated = false;
            for (const auto& c : o.value("components", json::array()))
                if (c.value("class", "") == "TextLocalizer") {
                    const auto& f = c.value("fields", json::object());
                    translated = !f.value("JapaneseText", "").empty() && !f.value("koreanText", "").empty() &&
                                 !f.value("ChineseText", "").empty();
                }
            if (!translated) out.push_back(path);
        }
        Untranslated(o.value("children", json::array()), path, out);
    }
}

TEST(ScreenLanguages, EveryLabelOfEveryScreenIsTranslated) {
    // Every scene the game loads, the room's generated one and the parts included, so a new
    // screen is checked as soon as it ships.
    const fs::path scenes = fs::path(ROOMESCAPE_CONTENT_DIR) / "scenes";
    std::set<std::string> checked;
    for (const auto& entry : fs::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::string scene = fs::relative(entry.path(), scenes).replace_extension().generic_string();
        std::ifstream in(entry.path());
        ASSERT_TRUE(in) << entry.path();
        json j = json::parse(in);
        std::vector<std::string> missing;
        Untranslated(j.is_array() ? j : j.value("objects", json::array()), "", missing);
        std::string list;
        for (const auto& m : missing) list += "\n  " + m;
        EXPECT_TRUE(missing.empty()) << scene << ": labels without their three translations:" << list;
        checked.insert(scene);
    }
    for (const char* scene : {"title", "room1", "parts/room_windows"})
        EXPECT_TRUE(checked.count(scene)) << scene << " was not among the scenes checked";
}

TEST(ScreenLanguages, TheConsentScreenAndItsDialogsFollowTheSystemLanguage) {
    struct Case {
        engine::Language language;
        const char* heading;
        const char* dialogTitle;
        const char* quit;
    } cases[] = {
        {engine::Language::Japanese, "遊ぶ前に", "広告とあなたのデータ", "終了する"},
        {engine::Language::Korean, "플레이하기 전에", "광고와 개인 데이터", "종료"},
        {engine::Language::ChineseTraditional, "開始遊戲之前", "廣告與您的資料", "結束遊戲"},
        {engine::Language::English, "Before you play", "Ads and your data", "Quit"},
    };
    std::ifstream in(fs::path(ROOMESCAPE_CONTENT_DIR) / "scenes/gdpr.json");
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& c : cases) {
        testing_support::TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
        w.device.language = c.language;
        w.AddScene("gdpr", text.str());
        w.Start("gdpr");
        w.Frames(1);
        auto label = [&](const char* path) { return w.Find(path).GetComponent<engine::Text>()->GetText(); };
        EXPECT_EQ(label("Screen/Heading"), c.heading);
        EXPECT_EQ(label("Screen/Panel/Picker/Label"), " Andorra") << "country names stay as the check compares them";
        // The dialogs start hidden: their labels follow the language when they first show.
        w.Find("GDAD").SetActive(true);
        w.Find("APPEND").SetActive(true);
        w.Frames(1);
        EXPECT_EQ(label("GDAD/Dialog/Title"), c.dialogTitle);
        EXPECT_EQ(label("APPEND/Dialog/Quit/Label"), c.quit);
    }
}

}  // namespace
