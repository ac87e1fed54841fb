// What a screen reader calls the controls: every control of every scene has a name in each of
// the game's four languages (its own label list, or a visible label translated by its
// TextLocalizer), and the outlines that show what can be touched stay on the canvas in every
// view of the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/access_tree.h"
#include "engine/ui.h"
#include "game/presentation/text_localizer.h"
#include "game/room/room_facts.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using testing_support::TestWorld;

// A visible label inside the control that says its name in every language.
bool LabelledInEveryLanguage(const GameObject& o) {
    // The first object with a non-blank text decides the answer for its whole branch: a localizer
    // missing here gives false without looking at the children. A text that is empty or only
    // spaces is passed over, and the search goes on below it.
    if (auto* t = o.GetComponent<engine::Text>(); t && !t->GetText().empty() && t->GetText().find_first_not_of(' ') != std::string::npos) {
        auto* l = o.GetComponent<game::TextLocalizer>();
        // The localizer must sit on the same object as the text. It is asked for three
        // translations, and the text already found non-blank stands for the fourth language.
        return l && !l->JapaneseText.empty() && !l->koreanText.empty() && !l->ChineseText.empty();
    }
    for (const auto& c : o.Children())
        if (LabelledInEveryLanguage(*c)) return true;
    return false;
}

// Accepts either a label list of exactly four non-blank names or no list at all plus a visible
// translated label. A list of one to three names fails even when such a label exists, because the
// last return also requires the list to be empty.
bool NamedInEveryLanguage(const engine::Control& c) {
    if (c.label.size() == 4) {
        for (const auto& name : c.label)
            if (name.find_first_not_of(' ') == std::string::npos) return false;
        return true;
    }
    return c.label.empty() && LabelledInEveryLanguage(c.gameObject());
}

// Walks the subtree without testing whether objects are active, so controls on hidden panels need
// names too.
void Unnamed(const GameObject& o, std::vector<std::string>& out) {
    for (const auto& c : o.Components())
        if (auto* control = dynamic_cast<const engine::Control*>(c.get()); control && !NamedInEveryLanguage(*control))
            out.push_back(o.Path());
    for (const auto& child : o.Children()) Unnamed(*child, out);
}

TEST(ControlNames, EveryControlOfEverySceneIsNamedInTheFourLanguages) {
    // Each scene gets a fresh world. A scene that fails its load check ends the test, while
    // unnamed controls are gathered into one message and the next scene still runs.
    for (const char* scene : {"splash", "gdpr", "title", "room1", "ending1", "ending2"}) {
        TestWorld w{{}, ROOMESCAPE_CONTENT_DIR};
        auto faults = w.Scenes().Check(scene);
        ASSERT_TRUE(faults.empty()) << scene << ": " << (faults.empty() ? "" : faults[0].Line());
        w.Start(scene);
        std::vector<std::string> unnamed;
        for (const auto& root : w.E().Roots()) Unnamed(*root, unnamed);
        std::string list;
        for (const auto& path : unnamed) list += "\n  " + path;
        EXPECT_TRUE(unnamed.empty()) << scene << ": controls without a name in every language:" << list;
    }
}

// The names reach the tree in the game's language, and a slot says what it holds.
TEST(ControlNames, TheTreeSpeaksTheGamesLanguage) {
    struct Case {
        engine::Language language;
        const char* plant;
        const char* left;
    } cases[] = {
        {engine::Language::English, "Potted plant", "Turn left"},
        {engine::Language::Japanese, "鉢植え", "左を向く"},
        {engine::Language::Korean, "화분", "왼쪽으로 돌기"},
        {engine::Language::ChineseTraditional, "盆栽", "向左轉"},
    };
    for (const auto& c : cases) {
        TestWorld w{{}, ROOMESCAPE_CONTENT_DIR};
        // The language is set before the scene starts, so the scene comes up with it already in
        // place.
        w.device.language = c.language;
        ASSERT_TRUE(w.Scenes().Check("room1").empty());
        w.Start("room1");
        w.Frames(1);
        // Both windows are shifted well past the canvas width so that they don't lie over the
        // room, and the frame after that lets the engine run with them moved.
        w.Find("StoryWindow").SetLocalPosition({-3000, 0, 0});
        w.Find("HowtoWindow").SetLocalPosition({-3000, 0, 0});
        w.Frames(1);
        std::vector<std::string> names;
        for (const auto& n : engine::BuildAccessTree(w.E()).nodes) names.push_back(n.name);
        EXPECT_NE(std::find(names.begin(), names.end(), c.plant), names.end()) << engine::LanguageTag(c.language);
        EXPECT_NE(std::find(names.begin(), names.end(), c.left), names.end()) << engine::LanguageTag(c.language);
        EXPECT_EQ(engine::BuildAccessTree(w.E()).language, c.language);
    }
}

TEST(ControlNames, TheOutlinesOfEveryViewStayOnTheCanvas) {
    TestWorld w{{}, ROOMESCAPE_CONTENT_DIR};
    ASSERT_TRUE(w.Scenes().Check("room1").empty());
    w.Start("room1");
    w.Frames(1);
    w.Find("StoryWindow").SetLocalPosition({-3000, 0, 0});
    w.Find("HowtoWindow").SetLocalPosition({-3000, 0, 0});
    GameObject& strip = w.Find("Room/View/PanelRooms");
    for (int n = 1; n <= game::room::kStageCount; ++n) {
        strip.SetLocalPosition({game::room::StageX(n), 0, 0});
        w.Frames(1);
        // Counted before the outlines are asked for, so that commands from this index on are taken
        // as outlines. With 50 plain commands and 10 visible controls, the next frame must hold
        // 90, and indices 50 to 89 are checked.
        const size_t plain = w.E().Drawn().scene.size();
        w.E().GetFocus().ShowControls();
        w.Frames(1);
        const auto& drawn = w.E().Drawn().scene;
        ASSERT_EQ(drawn.size() - plain, 4 * w.E().VisibleControls().size()) << "stage " << n << ": four bars per control";
        for (size_t i = plain; i < drawn.size(); ++i) {
            const engine::Rect& r = drawn[i].dst;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= engine::kCanvasWidth && r.y + r.h <= engine::kCanvasHeight)
                << "stage " << n << ": an outline at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " leaves the canvas";
        }
        // Outlines still showing at the next stage would be counted in its plain total, and the
        // four-per-control difference would come out too small.
        w.Frames(100);  // the outlines go
    }
}

}  // namespace
