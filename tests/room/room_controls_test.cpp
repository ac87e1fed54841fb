// Every control of the room is a fingertip in size, lies inside the view it belongs to, overlaps
// no other control of that view and is not covered by anything: checked on every stage of the
// strip, every close-up and the bar, as the engine lays them out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/room/room_facts.h"
#include "support/test_world.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Rect;
using testing_support::TestWorld;

constexpr float kMinControl = 96;
constexpr Rect kView{0, 260, 1080, 1080};
constexpr Rect kCanvas{0, 0, 1080, 1920};

bool Inside(const Rect& r, const Rect& outer) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

bool Below(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

std::string Describe(const Button& b) {
    std::string s = b.gameObject().Path() + " (";
    for (size_t i = 0; i < b.onClick.size(); ++i) s += (i ? " + " : "") + b.onClick[i].className + "." + b.onClick[i].handlerName;
    return s + ")";
}

// The active buttons under `root`, as they should show.
std::vector<const Button*> ButtonsUnder(const GameObject& root) {
    std::vector<const Button*> found;
    std::vector<const GameObject*> todo{&root};
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        if (!o->ActiveSelf()) continue;
        if (auto* b = o->GetComponent<Button>()) found.push_back(b);
        for (const auto& c : o->Children()) todo.push_back(c.get());
    }
    return found;
}

struct Seen {
    const Button* button;
    Rect rect;
};

// Checks the controls of one view: those under `root` must all be visible, big enough, inside
// `area` and apart from each other. Returns how many there were.
size_t CheckView(engine::Engine& e, const GameObject& root, const Rect& area, const std::string& where) {
    std::vector<Seen> seen;
    for (const auto& vc : e.VisibleControls())
        if (auto* b = dynamic_cast<const Button*>(vc.control); b && Below(b->gameObject(), root)) seen.push_back({b, vc.rect});
    std::set<const Button*> visible;
    for (const auto& s : seen) visible.insert(s.button);
    for (const Button* b : ButtonsUnder(root))
        EXPECT_TRUE(visible.count(b)) << where << ": " << Describe(*b) << " is covered or off screen";
    for (size_t i = 0; i < seen.size(); ++i) {
        const auto& [b, r] = seen[i];
        EXPECT_GE(r.w, kMinControl) << where << ": " << Describe(*b) << " is " << r.w << " wide";
        EXPECT_GE(r.h, kMinControl) << where << ": " << Describe(*b) << " is " << r.h << " high";
        EXPECT_TRUE(Inside(b->gameObject().WorldRect(), area)) << where << ": " << Describe(*b) << " leaves its view";
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_FALSE(r.Overlaps(seen[j].rect)) << where << ": " << Describe(*b) << " overlaps " << Describe(*seen[j].button);
    }
    return seen.size();
}

class RoomControls : public ::testing::Test {
protected:
    void SetUp() override {
        auto faults = w.Scenes().Check("room1");
        for (const auto& f : faults) ADD_FAILURE() << f.Line();
        ASSERT_TRUE(faults.empty()) << "the room scene does not load";
        w.Start("room1");
        w.Frames(1);
        // A new game opens the story and how-to over the room; put them away as a player would.
        for (const char* handler : {"CloseStory", "CloseHowtoplay"}) {
            if (const Button* b = VisibleBoundTo(handler)) b->Click();
            w.Frames(60);
        }
    }
    const Button* VisibleBoundTo(const std::string& handler) {
        for (const auto& vc : w.E().VisibleControls())
            if (auto* b = dynamic_cast<const Button*>(vc.control))
                for (const auto& binding : b->onClick)
                    if (binding.handlerName == handler) return b;
        return nullptr;
    }
    TestWorld w{{}, ROOMESCAPE_CONTENT_DIR};
};

TEST_F(RoomControls, EveryStageOfTheStrip) {
    GameObject& strip = w.Find("Room/View/PanelRooms");
    size_t withControls = 0;
    // The generated scene must put its stages where the game's strip moves to.
    for (int n = 1; n <= game::room::kStageCount; ++n) {
        strip.SetLocalPosition({game::room::StageX(n), 0, 0});
        GameObject* stage = strip.Child("S" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n));
        ASSERT_NE(stage, nullptr) << "stage " << n;
        EXPECT_EQ(stage->WorldCenter().x, 540.0f) << "stage " << n << " is not centred when shown";
        if (CheckView(w.E(), *stage, kView, "stage " + std::to_string(n)) > 0) ++withControls;
    }
    // The design's views all have a way on, apart from the first views of the sequences.
    EXPECT_EQ(withControls, 107u - 9u);
}

TEST_F(RoomControls, EveryCloseUpCoversTheRoom) {
    GameObject& items = w.Find("Room/CloseUp/PanelItems");
    GameObject& view = w.Find("Room/View");
    ASSERT_EQ(items.Children().size(), static_cast<size_t>(game::room::kCloseUpCount));
    for (int k = 0; k < game::room::kCloseUpCount; ++k) {
        items.SetLocalPosition({game::room::CloseUpX(k), 0, 0});
        const GameObject& closeUp = *items.Children()[static_cast<size_t>(k)];
        std::string where = "close-up " + closeUp.Name();
        EXPECT_EQ(closeUp.WorldCenter().x, 540.0f) << where << " is not centred when shown";
        CheckView(w.E(), closeUp, kView, where);
        for (const auto& vc : w.E().VisibleControls())
            EXPECT_FALSE(Below(vc.control->gameObject(), view)) << where << ": room control " << vc.control->gameObject().Path() << " can be tapped through it";
    }
}

TEST_F(RoomControls, TheClosedViewerCoversNothing) {
    GameObject& view = w.Find("Room/View");
    size_t roomControls = 0;
    for (const auto& vc : w.E().VisibleControls())
        if (Below(vc.control->gameObject(), view)) ++roomControls;
    EXPECT_EQ(roomControls, 4u + 2u) << "stage 1: cupboard, plant, door, wardrobe and two arrows";
}

TEST_F(RoomControls, TheBarAndTopBarStayOffTheView) {
    for (const char* part : {"Room/Bar", "Room/TopBar"}) {
        GameObject& root = w.Find(part);
        CheckView(w.E(), root, kCanvas, part);
        for (const Button* b : ButtonsUnder(root))
            EXPECT_FALSE(b->gameObject().WorldRect().Overlaps(kView)) << Describe(*b) << " lies over the room view";
    }
}

}  // namespace

// The controls the engine lists as visible are the ones a tap reaches: a tap at the middle of
// each reported part, or at the middle of the part the engine shows of the object (where the
// driver taps an object by path), lands on that very control, in every view and with every
// close-up open over it.
TEST_F(RoomControls, EveryVisibleControlTakesATapAtItsReportedPoint) {
    GameObject& strip = w.Find("Room/View/PanelRooms");
    GameObject& items = w.Find("Room/CloseUp/PanelItems");
    auto middle = [](const Rect& r) { return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2}; };
    for (int n = 1; n <= 210; ++n) {
        strip.SetLocalPosition({-2500.0f * static_cast<float>(n - 1), 0, 0});
        for (int k = -1; k < 41; ++k) {
            items.SetLocalPosition({2500.0f * static_cast<float>(k), 0, 0});
            for (const auto& vc : w.E().VisibleControls()) {
                const std::string where = "stage " + std::to_string(n) + ", close-up " + std::to_string(k) + ": " +
                                          vc.control->gameObject().Path();
                EXPECT_TRUE(kCanvas.Contains(middle(vc.rect))) << where << " is reported off the canvas";
                EXPECT_EQ(w.E().ControlAt(middle(vc.rect)), vc.control) << where << ": a tap at its reported middle misses it";
                const Rect part = w.E().VisiblePartOf(vc.control->gameObject());
                EXPECT_EQ(w.E().ControlAt(middle(part)), vc.control) << where << ": a tap on it by path misses it";
            }
        }
    }
}
