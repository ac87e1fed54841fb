// The room's pictures agree with the flags: the room description's table says, view by view, which
// picture shows a state and while which flags; every row is put on screen with its flags so, and
// with each of them the other way, and the frame the engine draws must hold the picture exactly
// when they all hold. Every picture that a look switches on a stage or a close-up must have its
// row, so no look goes unchecked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui.h"
#include "game/presentation/flag_look.h"
#include "game/room/room_facts.h"
#include "game/state/flag_manager.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using nlohmann::json;
using testing_support::TestWorld;

constexpr engine::Rect kView{0, 260, 1080, 1080};
// A stage nothing leads to: the room strip waits there while a close-up is looked at.
constexpr int kSpareStage = 200;

struct Condition {
    int flag;
    bool set;
};

struct Row {
    std::string view, picture, text;
    std::vector<Condition> when;
};

std::vector<Row> ReadTable() {
    std::ifstream in(ROOMESCAPE_CONTENT_DIR "/room/room.json");
    const json room = json::parse(in);
    std::vector<Row> rows;
    for (const json& r : room.at("flag_pictures").at("rows")) {
        Row row{r.at(0).get<std::string>(), r.at(1).get<std::string>(), r.dump(), {}};
        for (size_t i = 2; i < r.size(); ++i) {
            if (r[i].is_number_integer()) {
                row.when.push_back({r[i].get<int>(), true});
            } else {
                const std::string s = r[i].get<std::string>();
                EXPECT_EQ(s.rfind("not ", 0), 0u) << row.text << ": a condition is N or \"not N\"";
                row.when.push_back({std::stoi(s.substr(4)), false});
            }
        }
        EXPECT_FALSE(row.when.empty()) << row.text << " names no flag";
        rows.push_back(std::move(row));
    }
    return rows;
}

class RoomPictures : public ::testing::Test {
protected:
    void SetUp() override {
        auto faults = w.Scenes().Check("room1");
        for (const auto& f : faults) ADD_FAILURE() << f.Line();
        ASSERT_TRUE(faults.empty()) << "the room scene does not load";
        w.Start("room1");
        w.Frames(1);
    }

    // Puts a view on screen: "S082" on the room strip with the viewer closed, or a close-up
    // ("ITEM4_2") over a spare stage.
    void Show(const std::string& view) {
        GameObject& rooms = w.Find("Room/View/PanelRooms");
        GameObject& items = w.Find("Room/CloseUp/PanelItems");
        if (view[0] == 'S') {
            rooms.SetLocalPosition({game::room::StageX(std::stoi(view.substr(1))), 0, 0});
            items.SetLocalPosition({game::room::kClosedX, 0, 0});
            return;
        }
        rooms.SetLocalPosition({game::room::StageX(kSpareStage), 0, 0});
        const auto& closeUps = items.Children();
        for (size_t k = 0; k < closeUps.size(); ++k)
            if (closeUps[k]->Name() == view) {
                items.SetLocalPosition({game::room::CloseUpX(static_cast<int>(k)), 0, 0});
                return;
            }
        ADD_FAILURE() << "no view " << view;
    }

    // Whether the last frame drew the picture inside the room view.
    bool Drawn(const std::string& picture) {
        const std::string path = "art/room/" + picture + ".webp";
        for (const auto& c : w.E().Drawn().scene)
            if (c.kind == engine::DrawCommand::Kind::Picture && w.Assets().PicturePath(c.picture) == path &&
                c.dst.Overlaps(kView) && c.clip.Overlaps(kView))
                return true;
        return false;
    }

    void Call(const std::string& path, const std::string& cls, const std::string& handler) {
        for (const auto& c : w.Find(path).Components())
            if (c->Class() && c->Class()->Name() == cls) {
                const engine::Handler* h = c->Class()->FindHandler(handler);
                ASSERT_NE(h, nullptr) << cls << " has no handler " << handler;
                (*h)(*c);
                return;
            }
        FAIL() << "no " << cls << " on " << path;
    }

    void SetFlags(const std::vector<Condition>& when, size_t flipped) {
        auto& flags = game::FlagManager::Instance()->flags;
        std::fill(flags.begin(), flags.end(), false);
        for (size_t i = 0; i < when.size(); ++i) flags.at(static_cast<size_t>(when[i].flag)) = (i == flipped) != when[i].set;
    }

    TestWorld w{{}, ROOMESCAPE_CONTENT_DIR};
};

TEST_F(RoomPictures, EveryRowShowsItsPictureExactlyWhileItsFlagsHold) {
    const std::vector<Row> rows = ReadTable();
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows) {
        Show(row.view);
        // All conditions as written, then each one the other way round (the others kept).
        for (size_t flipped = 0; flipped <= row.when.size(); ++flipped) {
            SetFlags(row.when, flipped);
            w.Frames(1);
            const bool expected = flipped == row.when.size();
            std::string state;
            for (size_t i = 0; i < row.when.size(); ++i)
                state += " " + std::to_string(row.when[i].flag) + ((i == flipped) != row.when[i].set ? " set" : " clear");
            EXPECT_EQ(Drawn(row.picture), expected) << row.text << " with" << state;
        }
    }
}

// The eye's sequence opens the cabinet's lower door below it: the view it plays on shows that door
// sealed until the last cover lifts, and open after.
TEST_F(RoomPictures, TheEyesSequenceShowsTheLowerDoorOpening) {
    auto& flags = game::FlagManager::Instance()->flags;
    flags.at(105) = true;  // the torch switched on
    Show("S145");
    w.Frames(1);
    EXPECT_TRUE(Drawn("sensor/lower_inset_seals")) << "the eye's view shows the lower door sealed";
    Call("Room/Puzzles/Seq5", "ZorlAmime5", "Anime5");
    ASSERT_TRUE(flags.at(123)) << "the sequence did not start";
    struct Moment {
        int frames;  // since the trigger
        bool seals;
    } moments[] = {{60, true}, {6 * 60 + 50, true}, {7 * 60 + 10, false}, {7 * 60 + 50, false}};
    int done = 0;
    for (const auto& m : moments) {
        w.Frames(m.frames - done);
        done = m.frames;
        ASSERT_EQ(w.Find("Room/View/PanelRooms").LocalPosition().x, game::room::StageX(147)) << "frame " << m.frames;
        EXPECT_EQ(Drawn("sensor/lower_inset_seals"), m.seals) << "frame " << m.frames;
        EXPECT_TRUE(Drawn("sensor/lower_inset_open")) << "frame " << m.frames;
    }
}

// The safe's little display repeats what its keypad holds, not a code of its own.
TEST_F(RoomPictures, TheSafesWheelsShowWhatItsKeypadHolds) {
    game::FlagManager::Instance()->flags.at(121) = true;  // the battery in its bay
    const int presses[] = {7, 3, 0, 9};
    for (int button = 1; button <= 4; ++button)
        for (int i = 0; i < presses[button - 1]; ++i)
            Call("Room/Puzzles/Lock4", "Zorlbox4Answer", "PushBotton" + std::to_string(button));
    Show("S120");
    w.Frames(1);
    for (int digit = 0; digit <= 9; ++digit) {
        const bool held = digit == 7 || digit == 3 || digit == 0 || digit == 9;
        EXPECT_EQ(Drawn("locks/digit_" + std::to_string(digit)), held) << "digit " << digit;
    }
}

// Where one thing is drawn on two views, its parts keep their arrangement: the centres of the
// objects that stand for them, scaled to the group's extent, agree view by view.
TEST_F(RoomPictures, ThingsSeenOnTwoViewsKeepTheirLayout) {
    std::ifstream in(ROOMESCAPE_CONTENT_DIR "/room/room.json");
    const json groups = json::parse(in).at("alike").at("groups");
    ASSERT_FALSE(groups.empty());
    for (const json& group : groups) {
        const std::string what = group.at("what").get<std::string>();
        std::vector<std::pair<std::string, std::vector<engine::Vec2>>> layouts;
        for (const auto& [view, names] : group.at("views").items()) {
            std::vector<engine::Vec2> centres;
            for (const json& name : names) centres.push_back(w.Find("Room/View/PanelRooms/" + view + "/" + name.get<std::string>()).WorldCenter());
            // Relative to the first part, in units of the group's larger extent.
            const engine::Vec2 first = centres[0];
            float extent = 0;
            for (const auto& c : centres) extent = std::max({extent, std::fabs(c.x - first.x), std::fabs(c.y - first.y)});
            ASSERT_GT(extent, 0) << what << " on " << view << ": its parts share one place";
            for (auto& c : centres) c = {(c.x - first.x) / extent, (c.y - first.y) / extent};
            layouts.emplace_back(view, centres);
        }
        for (size_t v = 1; v < layouts.size(); ++v)
            for (size_t i = 0; i < layouts[0].second.size(); ++i) {
                const engine::Vec2 a = layouts[0].second[i], b = layouts[v].second[i];
                EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 0.15f)
                    << what << ": part " << i + 1 << " stands at (" << a.x << ", " << a.y << ") on " << layouts[0].first << " but at ("
                    << b.x << ", " << b.y << ") on " << layouts[v].first;
            }
    }
}

// The view (a stage or a close-up) that an object of the room lies on, or "" for the bar.
std::string ViewOf(const GameObject& o) {
    for (const GameObject* p = &o; p->Parent(); p = p->Parent()) {
        const std::string parent = p->Parent()->Name();
        if (parent == "PanelRooms" || parent == "PanelItems") return p->Name();
    }
    return "";
}

TEST_F(RoomPictures, EveryLookOnAViewHasItsRow) {
    std::set<std::pair<std::string, std::string>> listed;
    for (const Row& row : ReadTable()) listed.insert({row.view, "art/room/" + row.picture + ".webp"});
    std::vector<const GameObject*> todo{&w.Find("Room")};
    size_t looks = 0;
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        for (const auto& c : o->Children()) todo.push_back(c.get());
        const auto* look = o->GetComponent<game::FlagLook>();
        if (!look) continue;
        for (const GameObject* shown : {look->whenSet, look->whenClear}) {
            if (!shown || ViewOf(*shown).empty()) continue;
            const auto* image = shown->GetComponent<engine::Image>();
            if (!image || !image->picture.Valid()) continue;
            const std::string& picture = w.Assets().PicturePath(image->picture);
            if (picture == "art/room/states/none.webp") continue;  // holds inner looks, shows nothing
            ++looks;
            EXPECT_TRUE(listed.count({ViewOf(*shown), picture}))
                << shown->Path() << " (" << picture << ") follows flag " << look->flag << " but the table has no row for it";
        }
    }
    EXPECT_GT(looks, 0u) << "no look found on any view";
}

}  // namespace
