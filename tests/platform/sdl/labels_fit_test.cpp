// Every label of every screen fits its box in every language, laid out with the desktop's own
// faces: each written text with its translations, the chosen country in the picker's caption and
// every country in the open list's rows, every hint in the hint window, and a button's label clear
// of the icon beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/ui.h"
#include "platform/sdl/desktop.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Room to spare that a label must leave inside its box: browsers' faces differ a little from ours.
constexpr float kSlack = 0.5f;
// The least gap between a button's icon and its label's text.
constexpr float kIconGap = 12;

struct Label {
    std::string where;  // scene, object path and language
    std::string text, font = "sans";
    float size = 48;
    engine::Vec2 box;
    bool wrap = true, shrink = true;
};

class LabelsFit : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        libraries_ = sdl::Libraries::Start(error);
        ASSERT_TRUE(libraries_) << error;
        fonts_ = std::make_unique<sdl::FontLibrary>(log_);
        world_.AddScene("probe", R"({"scene": "probe", "objects": [{"name": "Probe", "text": {"text": ""}}]})");
        world_.Start("probe");
    }
    void TearDown() override {
        fonts_.reset();
        libraries_.reset();
    }

    // The width of its widest line and the height of its lines, as the label lays it out.
    engine::Vec2 LaidOut(const Label& l) {
        engine::GameObject& probe = world_.Find("Probe");
        probe.SetSize(l.box);
        auto* t = probe.GetComponent<engine::Text>();
        t->SetFont(l.font);
        t->SetFontSize(l.size);
        t->SetWrap(l.wrap);
        t->SetShrinkToFit(l.shrink);
        t->SetText(l.text);
        t->Rebuild(*fonts_);
        return t->LaidOutSize();
    }

    std::string Overflow(const Label& l) {
        const engine::Vec2 s = LaidOut(l);
        if (s.x <= l.box.x + kSlack && s.y <= l.box.y + kSlack) return "";
        std::ostringstream out;
        out << "\n  " << l.where << ": \"" << l.text << "\" is " << s.x << " x " << s.y << " in a box of " << l.box.x
            << " x " << l.box.y;
        return out.str();
    }

    sdl::StderrLog log_{true};
    std::unique_ptr<sdl::Libraries> libraries_;
    std::unique_ptr<sdl::FontLibrary> fonts_;
    testing_support::TestWorld world_;
};

// A label of a scene file in each of its languages: the written text, then the TextLocalizer's.
std::vector<Label> Languages(const json& o, const std::string& where) {
    const json& t = o["text"];
    Label base;
    base.text = t.value("text", "");
    base.font = t.value("font", "sans");
    base.size = t.value("size", 48.0f);
    base.wrap = t.value("wrap", true);
    base.shrink = t.value("shrink", true);
    base.box = {o["size"][0].get<float>(), o["size"][1].get<float>()};
    base.where = where + " [en]";
    std::vector<Label> out{base};
    for (const auto& c : o.value("components", json::array())) {
        if (c.value("class", "") != "TextLocalizer") continue;
        const json f = c.value("fields", json::object());
        for (auto [lang, text, size] : {std::tuple{"ja", "JapaneseText", "JapaneseFontSize"},
                                        std::tuple{"ko", "koreanText", "koreanFontSize"},
                                        std::tuple{"zh", "ChineseText", "ChineseFontSize"}}) {
            if (f.value(text, "").empty()) continue;
            Label l = base;
            l.text = f.value(text, "");
            if (f.value(size, 0) != 0) l.size = f.value(size, 0.0f);
            l.where = where + " [" + lang + "]";
            out.push_back(l);
        }
    }
    return out;
}

// Every object of a scene file with its path, parents first.
void Walk(const json& objects, const std::string& parent, const std::function<void(const json&, const std::string&)>& visit) {
    if (!objects.is_array()) return;
    for (const auto& o : objects) {
        if (!o.is_object() || !o.contains("name")) continue;
        const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        visit(o, path);
        Walk(o.value("children", json::array()), path, visit);
    }
}

std::vector<std::pair<std::string, json>> Scenes() {
    std::vector<std::pair<std::string, json>> out;
    const fs::path scenes = fs::path(ROOMESCAPE_CONTENT_DIR) / "scenes";
    for (const auto& entry : fs::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        json j = json::parse(in);
        out.emplace_back(fs::relative(entry.path(), scenes).replace_extension().generic_string(),
                         j.is_array() ? j : j.value("objects", json::array()));
    }
    return out;
}

std::vector<std::string> CountryNames() {
    std::ifstream in(fs::path(ROOMESCAPE_CONTENT_DIR) / "consent" / "countries.tsv");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string code, name;
        if (std::getline(fields, code, '\t') && std::getline(fields, name, '\t')) names.push_back(name);
    }
    return names;
}

TEST_F(LabelsFit, EveryLabelOfEveryScreenFitsItsBoxInEveryLanguage) {
    std::string faults;
    int checked = 0;
    for (const auto& [scene, objects] : Scenes()) {
        Walk(objects, "", [&](const json& o, const std::string& path) {
            if (!o.contains("text") || !o.contains("size")) return;
            // A label drawn in no colour is data for the code (what a browser's prompt asks), never seen.
            const std::string colour = o["text"].value("color", "");
            if (colour.size() == 9 && colour.substr(7) == "00") return;
            for (const auto& l : Languages(o, scene + ": " + path)) {
                faults += Overflow(l);
                ++checked;
            }
        });
    }
    EXPECT_GT(checked, 200) << "the scenes' labels were not found";
    EXPECT_TRUE(faults.empty()) << "labels that do not fit:" << faults;
}

TEST_F(LabelsFit, EveryCountryFitsThePickersCaptionAndTheListsRows) {
    const auto names = CountryNames();
    ASSERT_EQ(names.size(), 249u);
    std::string faults;
    for (const auto& [scene, objects] : Scenes()) {
        Walk(objects, "", [&](const json& o, const std::string& path) {
            if (!o.contains("dropdown")) return;
            const json& d = o["dropdown"];
            engine::Dropdown list;  // the list's geometry, as the engine draws it
            list.itemHeight = d.value("itemHeight", 110.0f);
            const engine::Rect row = list.OptionLabelRect(list.ItemsRect());
            json caption;
            Walk(o.value("children", json::array()), path, [&](const json& c, const std::string& p) {
                if (p == d.value("caption", "")) caption = c;
            });
            ASSERT_FALSE(caption.is_null()) << path << ": no caption " << d.value("caption", "");
            for (const auto& name : names) {
                Label in = Languages(caption, scene + ": " + path + " caption")[0];
                in.text = name;
                faults += Overflow(in);
                Label r{scene + ": " + path + " list row", name, "sans", list.OptionTextSize(), {row.w, list.itemHeight}};
                faults += Overflow(r);
            }
        });
    }
    EXPECT_TRUE(faults.empty()) << "country names that do not fit:" << faults;
}

// The hint window's labels are empty in the scene file: the room's hint steps fill them. Every
// step's nudge and answer, in every language, fits its box at the label's own size, so no hint is
// drawn smaller than the others.
TEST_F(LabelsFit, EveryHintFitsTheHintWindowAtItsOwnSize) {
    json nudge, answer;
    for (const auto& [scene, objects] : Scenes())
        Walk(objects, "", [&](const json& o, const std::string& path) {
            if (path == "HintWindow/Card/Nudge") nudge = o;
            if (path == "HintWindow/Card/Answer") answer = o;
        });
    ASSERT_FALSE(nudge.is_null() || answer.is_null()) << "the hint window's labels were not found";
    std::string faults;
    int checked = 0;
    for (const auto& [scene, objects] : Scenes())
        Walk(objects, "", [&](const json& o, const std::string& path) {
            for (const auto& c : o.value("components", json::array())) {
                if (c.value("class", "") != "HintStep") continue;
                const json f = c.value("fields", json::object());
                for (const auto& [label, field] : {std::pair{&nudge, "Nudge"}, std::pair{&answer, "Answer"}})
                    for (const char* lang : {"", "Japanese", "Korean", "Chinese"}) {
                        Label l = Languages(*label, "")[0];
                        l.where = scene + ": " + path + " " + field + lang;
                        l.text = f.value(std::string(field) + lang, "");
                        l.shrink = false;
                        faults += Overflow(l);
                        ++checked;
                    }
            }
        });
    EXPECT_GT(checked, 100) << "the room's hint steps were not found";
    EXPECT_TRUE(faults.empty()) << "hints that do not fit the hint window:" << faults;
}

TEST_F(LabelsFit, AButtonsLabelKeepsClearOfItsIcon) {
    std::string faults;
    int checked = 0;
    for (const auto& [scene, objects] : Scenes()) {
        Walk(objects, "", [&](const json& o, const std::string& path) {
            json icon, label;
            for (const auto& c : o.value("children", json::array())) {
                if (c.value("name", "") == "Icon") icon = c;
                if (c.value("name", "") == "Label" && c.contains("text")) label = c;
            }
            if (icon.is_null() || label.is_null() || !o.contains("button")) return;
            const float iconRight = icon["pos"][0].get<float>() + icon["size"][0].get<float>() / 2;
            for (const auto& l : Languages(label, scene + ": " + path + "/Label")) {
                const float centre = label["pos"][0].get<float>();
                const std::string align = label["text"].value("align", "center");
                const float width = LaidOut(l).x;
                const float left = align == "left" ? centre - l.box.x / 2 : align == "right" ? centre + l.box.x / 2 - width : centre - width / 2;
                ++checked;
                if (left - iconRight < kIconGap) {
                    std::ostringstream out;
                    out << "\n  " << l.where << ": \"" << l.text << "\" starts " << left - iconRight << " from its icon";
                    faults += out.str();
                }
            }
        });
    }
    EXPECT_GT(checked, 10) << "no button with an icon and a label was found";
    EXPECT_TRUE(faults.empty()) << "labels that touch their icon:" << faults;
}

}  // namespace
