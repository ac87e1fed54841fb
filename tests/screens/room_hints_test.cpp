// The hint window follows the flags: the first step not done that applies, a nudge first and the
// answer on request, in the device's language; steps naming flags that say nothing of progress
// are refused when the scene is checked.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "game/screens/room_hints.h"
#include "game/state/flag_manager.h"
#include "support/screen_scenes.h"

namespace {

using namespace testing_support;

// Builds the JSON for one object holding a HintStep. done, needs and unless are pasted in as raw
// JSON, so each must be a whole array such as "[81]" or "[]"; that is what lets the fault test
// pass a string in place of a number. text is a stem: "key" gives "key nudge", "key answer", "key
// ja" and so on. No Korean or Chinese answer is written, and the language test relies on that gap.
// name becomes both the object's name and the step's Id.
std::string Step(const char* name, const char* done, const char* needs, const char* unless, const char* text) {
    const std::string t = text;
    return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "HintStep", "fields": {"Id": ")" + name +
           R"(", "Done": )" + done + R"(, "Needs": )" + needs + R"(, "Unless": )" + unless +
           R"(, "Does": ["Moves.Item2get1zorl"], "Nudge": ")" + t + R"( nudge", "Answer": ")" + t +
           R"( answer", "NudgeJapanese": ")" + t + R"( ja", "AnswerJapanese": ")" + t + R"( ja answer", "NudgeKorean": ")" +
           t + R"( ko", "NudgeChinese": ")" + t + R"( zh"}}]})";
}

// A key to take, a latch that needs the key, a way out closed by the other road, and the other
// road's way out.
const std::string kHints = R"({"name": "Steps", "children": [)" + Step("Key", "[81]", "[]", "[]", "key") + ", " +
                           Step("Latch", "[110]", "[85]", "[]", "latch") + ", " +
                           Step("Door", "[]", "[79]", "[117]", "door") + ", " + Step("Gold", "[]", "[80]", "[]", "gold") +
                           R"(]},
    {"name": "Hint", "components": [{"class": "RoomHints", "fields": {"Steps": "Steps", "NudgeLabel": "Hint/Nudge",
        "AnswerLabel": "Hint/Answer", "AnswerButton": "Hint/More"}}],
     "children": [{"name": "Nudge", "text": {"text": "authored"}}, {"name": "Answer", "text": {"text": "authored"}},
                  {"name": "More", "size": [200, 100], "button": {"onClick": ["Hint:RoomHints.ShowAnswer"]}}]})";

// A started room with the hint window in it. w is declared before heard because heard is built
// from it, and the language is set before the scene starts.
struct Window {
    ContentWorld w;
    Heard heard{w};
    explicit Window(std::initializer_list<int> setFlags = {}, engine::Language language = engine::Language::English) {
        w.device.language = language;
        w.AddScene("room1", SceneWith("room1", kHints));
        w.Start("room1");
        // Set runs a frame even for an empty list, so the window has had one update before a test
        // reads it.
        Set(setFlags);
    }
    // Changes just the flags listed and leaves the rest as they were, then runs a frame so the
    // window can follow. The numbers index the flags directly, with no range check here.
    void Set(std::initializer_list<int> flags, bool on = true) {
        for (int n : flags) game::FlagManager::Instance()->flags[static_cast<size_t>(n)] = on;
        w.Frames(1);
    }
    std::string Text(const char* path) { return w.Find(path).GetComponent<engine::Text>()->GetText(); }
    bool MoreShown() { return w.Find("Hint/More").ActiveSelf(); }
    game::RoomHints& Hints() { return *w.Find("Hint").GetComponent<game::RoomHints>(); }
};

TEST(RoomHints, ShowsTheFirstStepNotDoneThatApplies) {
    struct Case {
        std::initializer_list<int> flags;
        const char* nudge;
        const char* why;
    } cases[] = {
        {{}, "key nudge", "a new game: the first step"},
        {{81}, "", "the latch needs the crank, the door the door key: nothing applies"},
        {{81, 85}, "latch nudge", "the key is taken, the latch now applies"},
        {{85}, "key nudge", "an earlier step not done comes first, whatever came later"},
        {{81, 85, 110, 79}, "door nudge", "a way out is never done"},
        {{81, 85, 110, 79, 117}, "", "the door key went the other road: the first way out no longer applies"},
        {{81, 85, 110, 79, 117, 80}, "gold nudge", "the other road's way out"},
    };
    for (const auto& c : cases) {
        // Each case gets its own window: {85} comes after cases that set 81 and would fail if that
        // flag were carried over.
        Window h(c.flags);
        EXPECT_EQ(h.Text("Hint/Nudge"), c.nudge) << c.why;
        EXPECT_EQ(h.Text("Hint/Answer"), "") << c.why;
        // An empty nudge starts with the terminating zero, so the button for the answer is
        // expected hidden exactly when no step applies.
        EXPECT_EQ(h.MoreShown(), *c.nudge != 0) << c.why;
    }
}

TEST(RoomHints, TheAnswerComesOnRequestAndANewStepStartsWithItsNudge) {
    Window h;
    // Take empties the list of sounds heard, so the check after the click sees that click's sound
    // alone.
    h.heard.Take();
    EXPECT_EQ(h.Text("Hint/Nudge"), "key nudge");
    EXPECT_TRUE(h.MoreShown());
    // Going through the button also tests the onClick name written in the scene, which a direct
    // call to ShowAnswer would pass by.
    h.w.E().Find("Hint/More")->GetComponent<engine::Button>()->Click();
    h.w.Frames(1);
    EXPECT_EQ(h.Text("Hint/Nudge"), "key nudge");
    EXPECT_EQ(h.Text("Hint/Answer"), "key answer");
    EXPECT_FALSE(h.MoreShown());
    EXPECT_EQ(h.heard.Take(), Names{"se08"});
    h.w.Frames(30);
    EXPECT_EQ(h.Text("Hint/Answer"), "key answer") << "the answer stays while the step is the same";

    // 81 finishes Key and 85 meets what Latch needs, so the current step changes and the answer on
    // show has to go.
    h.Set({81, 85});
    EXPECT_EQ(h.Text("Hint/Nudge"), "latch nudge");
    EXPECT_EQ(h.Text("Hint/Answer"), "");
    EXPECT_TRUE(h.MoreShown());
    EXPECT_EQ(h.Hints().Current()->Id, "Latch");

    // 85 stays set, so Latch still applies; Key wins because it stands earlier in the list.
    h.Set({81}, false);  // a continued game that had not taken the key
    EXPECT_EQ(h.Text("Hint/Nudge"), "key nudge");
    EXPECT_TRUE(h.MoreShown()) << "back to a step: its nudge again, not the answer seen before";
}

TEST(RoomHints, SpeaksTheDevicesLanguage) {
    struct Case {
        engine::Language language;
        const char* nudge;
        const char* answer;
    } cases[] = {
        {engine::Language::Japanese, "key ja", "key ja answer"},
        {engine::Language::Korean, "key ko", "key answer"},  // no Korean answer: the English one
        {engine::Language::ChineseTraditional, "key zh", "key answer"},
        {engine::Language::ChineseSimplified, "key nudge", "key answer"},
        {engine::Language::Other, "key nudge", "key answer"},
    };
    for (const auto& c : cases) {
        Window h({}, c.language);
        EXPECT_EQ(h.Text("Hint/Nudge"), c.nudge);
        h.Hints().ShowAnswer();
        // Read with no frame after ShowAnswer, so the call itself has to write the text.
        EXPECT_EQ(h.Text("Hint/Answer"), c.answer);
    }
}

TEST(RoomHints, AStepNamingAFlagThatIsNoProgressIsAContentFault) {
    struct Case {
        const char* done;
        const char* found;
        const char* why;
    } cases[] = {
        {"[107]", "107", "the light-box switch is passing: no step can wait for it"},
        {"[15]", "15", "a selected flag says nothing of progress"},
        {"[11]", "11", "the first selected flag, just past the held ones"},
        {"[31]", "31", "just past the spent flags"},
        {"[77]", "77", "just before the taken flags"},
        {"[129]", "129", "just past the effect flags"},
        {"[300]", "300", "no such flag"},
        {"[4294967297]", "4294967297", "beyond 32 bits (cut to them it would name flag 1)"},
        {"[-1]", "-1", "no such flag"},
        {"[\"tank\"]", "\"tank\"", "flags are numbers"},
    };
    for (const auto& c : cases) {
        ContentWorld w;
        // Needs and Unless are left empty, so a fault in the flags can come from Done alone.
        const std::string scene = SceneWith("t", Step("S", c.done, "[]", "[]", "s"));
        auto faults = w.Scenes().CheckText("t", scene, "t.json");
        // Stops the test here if the count is wrong, since the next lines read faults[0]. A count
        // of one also means the bad flag is reported once.
        ASSERT_EQ(faults.size(), 1u) << c.why;
        // The step is the fourth object of the scene, after those SceneWith puts first; a change
        // to their number moves this index.
        EXPECT_EQ(faults[0].pointer, "/objects/3/components/0/fields/Done/0") << c.why;
        EXPECT_EQ(faults[0].found, c.found) << c.why;
    }
}

}  // namespace
