// A button bound to a component that removed itself in an earlier frame does nothing when
// tapped again (the binding watches its target instead of keeping a bare pointer).
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "support/test_world.h"

namespace {

int presses = 0;

struct OneShot : engine::Component {
    static void Describe(engine::ClassInfo<OneShot>& c) { c.handler("Go", &OneShot::Go); }
    void Go() {
        ++presses;
        Destroy();
    }
};

TEST(Binding, ATargetRemovedInAnEarlierFrameIsNotCalled) {
    testing_support::TestWorld w([](engine::ClassRegistry& r) { r.Register<OneShot>("OneShot"); });
    w.AddScene("a", R"({"scene": "a", "objects": [{"name": "B", "size": [100, 100],
        "button": {"onClick": ["B:OneShot.Go"]}, "components": [{"class": "OneShot"}]}]})");
    w.Start("a");
    presses = 0;
    auto* button = w.Find("B").GetComponent<engine::Button>();
    button->Click();
    button->Click();
    EXPECT_EQ(presses, 1) << "removed at the end of the frame: already out of reach";
    w.Frames(2);
    button->Click();
    EXPECT_EQ(presses, 1) << "gone: the tap finds nothing";
}

}  // namespace
