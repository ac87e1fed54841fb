// The blinkers and the loading cover find their objects by name; a scene that holds one of them
// without that object is refused when it is checked, with the class that needs it.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_library.h"
#include "support/test_world.h"

namespace {

TEST(NeededObjects, ASceneWithoutTheNamedObjectIsRefused) {
    struct Case {
        const char* objects;
        const char* fault;  // part of the one fault line, or "" for none
    } cases[] = {
        {R"({"name": "A", "components": [{"class": "NowNetwork"}]})", "an object named \"on1\" with an image"},
        {R"({"name": "A", "components": [{"class": "NowNetwork"}]}, {"name": "on1"})", "an object named \"on1\" with an image"},
        {R"({"name": "A", "components": [{"class": "NowNetwork"}]}, {"name": "X", "children": [{"name": "on1", "image": {}}]})", ""},
        {R"({"name": "A", "components": [{"class": "Tenmetsu"}]}, {"name": "on1", "image": {}})", "\"BATT\" with an image"},
        {R"({"name": "A", "components": [{"class": "nowload"}]})", "\"NowLoading\" somewhere in the scene (nowload"},
        {R"({"name": "A", "components": [{"class": "nowload"}]}, {"name": "NowLoading", "active": false})", ""},
    };
    for (const auto& c : cases) {
        testing_support::TestWorld w;
        auto faults = w.Scenes().CheckText("a", std::string(R"({"scene": "a", "objects": [)") + c.objects + "]}", "a.json");
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.objects << ": " << (faults.empty() ? "" : faults[0].Line());
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.objects;
            EXPECT_NE(faults[0].Line().find(c.fault), std::string::npos) << faults[0].Line();
            EXPECT_NE(faults[0].Line().find("/objects/0/components/0"), std::string::npos) << faults[0].Line();
        }
    }
}

}  // namespace
