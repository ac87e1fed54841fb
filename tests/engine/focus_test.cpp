// The focus: keys move a ring through the controls on screen in reading order or by direction
// and tap the focused one as a finger would; digits tap the controls that carry them; H and a
// long press outline what takes taps; one switch scans and taps with any press.
#include <gtest/gtest.h>

#include "engine/class_info.h"
#include "engine/ui.h"
#include "support/test_world.h"

namespace {

using engine::Key;
using testing_support::TestWorld;

struct Probe : engine::Component {
    static void Describe(engine::ClassInfo<Probe>& c) {
        c.field("label", &Probe::label);
        c.handler("Ping", &Probe::Ping);
    }
    static inline std::vector<std::string> calls;
    std::string label;
    void Ping() { calls.push_back(label); }
};

void Extra(engine::ClassRegistry& r) { r.Register<Probe>("Probe"); }

std::string Button(const std::string& name, int x, int y, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "pos": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size": [200, 160], "button": {"onClick": [")" + name + R"(:Probe.Ping"])" + more +
           R"(}, "components": [{"class": "Probe", "fields": {"label": ")" + name + R"("}}]})";
}

// Positions from the canvas's middle. C sits a little higher than B but in B's row; the slider
// is last, at the bottom.
const std::string kScene = R"({"scene": "s", "objects": [)" + Button("D", -300, 0) + "," + Button("C", 300, -410) + "," +
                           Button("A", -300, -400) + "," + Button("B", 0, -400) + "," +
                           Button("E", 300, 0, R"(, "key": "3")") + "," +
                           R"({"name": "S", "pos": [0, 400], "size": [600, 80], "slider": {"min": 0, "max": 1, "value": 0.5}}]})";

struct FocusTest : ::testing::Test {
    TestWorld w{Extra};
    void SetUp() override {
        Probe::calls.clear();
        w.AddScene("s", kScene);
        w.Start("s");
        w.Frames(1);
    }
    void Press(Key key) {
        w.E().QueueKey(key);
        w.Frames(1);
    }
    void Tap(engine::Vec2 p) {
        w.E().QueuePointer(engine::PointerPhase::Down, p);
        w.E().QueuePointer(engine::PointerPhase::Up, p);
        w.Frames(1);
    }
    std::string Focused() {
        const auto* t = w.E().GetFocus().Current();
        return t ? t->control->gameObject().Name() : "none";
    }
    size_t SceneCommands() { return w.E().Drawn().scene.size(); }
};

TEST_F(FocusTest, TabWalksTheControlsInReadingOrderAndWraps) {
    EXPECT_EQ(Focused(), "none") << "no ring before the first key";
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "A") << "the first key shows the ring on the first control without moving it";
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        Press(Key::Tab);
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "D", "E", "S", "A"}));
    Press(Key::BackTab);
    EXPECT_EQ(Focused(), "S") << "Shift+Tab goes back, wrapping";
}

TEST_F(FocusTest, ArrowsGoByDirectionAndStopAtTheEdge) {
    Press(Key::Down);  // shows the ring on A
    struct Step {
        Key key;
        const char* to;
        const char* why;
    } steps[] = {
        {Key::Left, "A", "nothing lies left of A"},
        {Key::Right, "B", "straight ahead in the row"},
        {Key::Right, "C", "C is a little higher, still to the right"},
        {Key::Down, "E", "below C"},
        {Key::Left, "D", "across the row"},
        {Key::Up, "A", "above D"},
    };
    for (const auto& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.to) << s.why;
    }
}

TEST_F(FocusTest, EnterTapsTheFocusedControlAndATapTakesTheRingAway) {
    const size_t plain = SceneCommands();
    Press(Key::Tab);
    Press(Key::Tab);  // B
    EXPECT_GT(SceneCommands(), plain) << "the ring is drawn in the scene's draw list";
    Press(Key::Enter);
    Press(Key::Space);
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"B", "B"}));
    Tap({20, 1900});  // empty canvas
    EXPECT_EQ(Focused(), "none");
    EXPECT_EQ(SceneCommands(), plain) << "the ring went with the tap";
    EXPECT_EQ(Probe::calls.size(), 2u) << "the tap on nothing tapped nothing";
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "B") << "the next key brings the ring back where it was";
}

TEST_F(FocusTest, ADigitTapsTheControlThatCarriesIt) {
    Press(Key::Digit3);
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"E"}));
    EXPECT_EQ(Focused(), "E");
    Press(Key::Digit4);
    EXPECT_EQ(Probe::calls.size(), 1u) << "no control carries 4";
}

TEST_F(FocusTest, ASliderMovesWithLeftAndRightAndIgnoresEnter) {
    auto& slider = *w.Find("S").GetComponent<engine::Slider>();
    Press(Key::BackTab);  // the ring on A
    Press(Key::BackTab);  // S
    ASSERT_EQ(Focused(), "S");
    Press(Key::Right);
    EXPECT_NEAR(slider.Value(), 0.6f, 1e-5);
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_NEAR(slider.Value(), 0.4f, 1e-5);
    Press(Key::Enter);
    EXPECT_NEAR(slider.Value(), 0.4f, 1e-5) << "Enter does not drop the slider to its middle";
    EXPECT_EQ(Focused(), "S");
}

TEST_F(FocusTest, HAndALongPressOnNothingOutlineEveryControlForAMoment) {
    const size_t plain = SceneCommands();
    Press(Key::ShowControls);
    EXPECT_EQ(SceneCommands(), plain + 6 * 4) << "four bars around each of the six controls";
    for (const auto& cmd : w.E().Drawn().scene)
        EXPECT_TRUE(engine::kCanvasRect.Contains({cmd.dst.x, cmd.dst.y})) << "outlines stay on the canvas";
    w.Frames(80);
    EXPECT_EQ(SceneCommands(), plain + 6 * 4) << "still there after 1.35 s";
    w.Frames(15);
    EXPECT_EQ(SceneCommands(), plain) << "gone after 1.5 s";
    EXPECT_TRUE(Probe::calls.empty());

    struct Hold {
        engine::Vec2 at;
        int frames;
        bool outlines;
        const char* why;
    } holds[] = {
        {{20, 1900}, 40, true, "0.67 s on empty space"},
        {{20, 1900}, 30, false, "let go at 0.5 s"},
        {{240, 560}, 40, false, "held on control A: a press of A, not a look"},
    };
    for (const auto& h : holds) {
        w.E().QueuePointer(engine::PointerPhase::Down, h.at);
        w.Frames(h.frames);
        w.E().QueuePointer(engine::PointerPhase::Up, h.at);
        w.Frames(1);
        EXPECT_EQ(w.E().GetFocus().ShowingControls(), h.outlines) << h.why;
        w.Frames(100);
    }
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"A"})) << "the hold on A was a tap of A";
}

TEST_F(FocusTest, OneSwitchScansAndAnyPressTapsTheFocus) {
    w.E().GetFocus().SetScan(1.2f);
    w.Frames(71);
    EXPECT_EQ(Focused(), "none") << "not before 1.2 s";
    w.Frames(1);
    EXPECT_EQ(Focused(), "A");
    w.Frames(72);
    EXPECT_EQ(Focused(), "B");
    Tap({540 + 300, 960});  // over E: the switch taps the focus, wherever the tap lands
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"B"}));
    Press(Key::Space);
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"B", "B"}));
    Press(Key::Digit3);  // a switch that sends another key: still the ring's control, not E's digit
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"B", "B", "B"}));
    w.Frames(71);
    EXPECT_EQ(Focused(), "B") << "a press gives the player a whole step again";
    w.Frames(1);
    EXPECT_EQ(Focused(), "C");
    w.E().GetFocus().SetScan(0);
    w.Frames(200);
    EXPECT_EQ(Focused(), "C") << "scanning off: the ring stays";
}

TEST(FocusDropdown, AnOpenListIsWalkedByOptionPickedWithEnterAndClosedWithEscape) {
    TestWorld w;
    w.AddScene("s", R"({"scene": "s", "objects": [
        {"name": "Pick", "size": [600, 120], "dropdown": {"caption": "Pick/Label", "visibleItems": 3},
         "children": [{"name": "Label", "size": [600, 120], "text": {"text": ""}}]}]})");
    w.Start("s");
    auto& d = *w.Find("Pick").GetComponent<engine::Dropdown>();
    for (const char* name : {"Aa", "Bb", "Cc", "Dd", "Ee"}) d.AddOption({name, {}});
    d.SetValue(1);
    auto press = [&](Key k) {
        w.E().QueueKey(k);
        w.Frames(1);
    };
    auto option = [&] {
        const auto* t = w.E().GetFocus().Current();
        return t ? t->option : -2;
    };
    press(Key::Tab);
    press(Key::Enter);
    ASSERT_TRUE(d.IsOpen());
    EXPECT_EQ(option(), 1) << "the list opens on the chosen option";
    press(Key::Down);
    press(Key::Down);
    press(Key::Down);
    EXPECT_EQ(option(), 4);
    EXPECT_EQ(d.FirstVisible(), 2) << "the list scrolled to show the focused option";
    press(Key::Enter);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(d.Value(), 4);
    EXPECT_EQ(w.Find("Pick/Label").GetComponent<engine::Text>()->GetText(), "Ee");
    EXPECT_EQ(option(), -1) << "the ring is back on the caption";
    press(Key::Enter);
    press(Key::Up);
    press(Key::Escape);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(d.Value(), 4) << "Escape picks nothing";
    EXPECT_FALSE(w.E().KeyDown(Key::Escape)) << "the Escape that closed the list is not the game's too";
}

}  // namespace
