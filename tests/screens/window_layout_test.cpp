// How the windows' controls sit on their cards: every control inside the card's drawn frame, and
// buttons of different kinds, stacked in one window, a finger's gap apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The cards' pictures draw a frame this far inside their edge; a control stays clear of it.
constexpr float kFrameMargin = 40;
constexpr float kFingerGap = 40;

struct Box {
    float x0, y0, x1, y1;
};

Box BoxOf(const json& o) {
    const float x = o["pos"][0], y = o["pos"][1], w = o["size"][0], h = o["size"][1];
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

json SceneObjects(const std::string& name) {
    std::ifstream in(fs::path(ROOMESCAPE_CONTENT_DIR) / "scenes" / (name + ".json"));
    json j = json::parse(in);
    return j.is_array() ? j : j.value("objects", json::array());
}

void Walk(const json& objects, const std::string& parent, const std::function<void(const json&, const std::string&)>& visit) {
    for (const auto& o : objects) {
        if (!o.is_object() || !o.contains("name")) continue;
        const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        visit(o, path);
        Walk(o.value("children", json::array()), path, visit);
    }
}

TEST(WindowLayout, EveryControlStaysInsideItsCardsFrame) {
    std::string faults;
    int cards = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ROOMESCAPE_CONTENT_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string scene = fs::relative(entry.path(), fs::path(ROOMESCAPE_CONTENT_DIR) / "scenes").replace_extension().generic_string();
        Walk(SceneObjects(scene), "", [&](const json& o, const std::string& path) {
            const std::string picture = o.contains("image") ? o["image"].value("picture", "") : "";
            if (picture.find("art/ui/card_") != 0 || !o.contains("size")) return;
            ++cards;
            const float w = o["size"][0], h = o["size"][1];
            for (const auto& c : o.value("children", json::array())) {
                if (!c.contains("button") || !c.contains("size")) continue;
                const Box b = BoxOf(c);
                const float margin = std::min({b.x0 + w / 2, w / 2 - b.x1, b.y0 + h / 2, h / 2 - b.y1});
                if (margin < kFrameMargin) {
                    std::ostringstream out;
                    out << "\n  " << scene << ": " << path << "/" << c.value("name", "") << " comes " << margin
                        << " from its card's edge";
                    faults += out.str();
                }
            }
        });
    }
    EXPECT_GT(cards, 5) << "the windows' cards were not found";
    EXPECT_TRUE(faults.empty()) << "controls over their card's frame:" << faults;
}

// Buttons of different kinds stacked in one window, where a tap meant for one must not land on
// the other: the link that leaves the game and Close, the consent's yes and no.
TEST(WindowLayout, ButtonsOfDifferentKindsKeepAFingersGap) {
    struct Case {
        const char *scene, *window, *upper, *lower;
    } cases[] = {
        {"parts/room_windows", "HintWindow/Card", "ShowAnswer", "Video"},
        {"parts/room_windows", "HintWindow/Card", "Video", "Close"},
        {"gdpr", "GDAD/Dialog", "Yes", "No"},
        {"gdpr", "APPEND/Dialog", "Quit", "Back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.window + " " + c.upper + " over " + c.lower);
        json window;
        Walk(SceneObjects(c.scene), "", [&](const json& o, const std::string& path) {
            if (path == c.window) window = o;
        });
        ASSERT_FALSE(window.is_null());
        std::map<std::string, Box> buttons;
        for (const auto& child : window["children"])
            if (child.contains("button")) buttons[child["name"]] = BoxOf(child);
        ASSERT_TRUE(buttons.count(c.upper) && buttons.count(c.lower));
        const Box& a = buttons[c.upper];
        const Box& b = buttons[c.lower];
        const float gap = std::max(b.y0 - a.y1, std::max(b.x0 - a.x1, a.x0 - b.x1));
        EXPECT_GE(gap, kFingerGap);
    }
}

}  // namespace
