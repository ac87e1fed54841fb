// When two frames show the same picture, and when the world next changes by itself: what lets a
// back end skip drawing a still frame and rest until something is due.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/class_info.h"
#include "engine/gui.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "game/presentation/text_fader.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Draws a texture over the screen in the GUI pass, as the fade does.
struct Overlay : engine::Component {
    // Noop has an empty body: it is there so that Invoke can schedule a call on this component by
    // name, as the test of NextDue does.
    static void Describe(engine::ClassInfo<Overlay>& c) { c.handler("Noop", [](Overlay&) {}); }
    // The component owns the texture, and the GUI pass draws this same object every frame. A test
    // can therefore change its pixels while the draw call and its rectangle stay as they were.
    std::unique_ptr<engine::Texture> texture = std::make_unique<engine::Texture>(4, 4);
    void OnGui(engine::Gui& gui) override { gui.DrawTexture({0, 0, 100, 100}, *texture); }
};

// TestWorld takes this function in its constructor, so the class name is known by the time the
// scene that uses it is added.
void Extra(engine::ClassRegistry& r) { r.Register<Overlay>("Overlay"); }

const char* kScene = R"({"scene": "s", "objects": [
    {"name": "Back", "size": [1080, 1920], "image": {"color": "#204060"}},
    {"name": "Label", "size": [800, 200], "text": {"text": "Hello"}, "components": [{"class": "CharLimiter", "fields": {"m_NumberOfLetters": -1}}]},
    {"name": "Gui", "components": [{"class": "Overlay"}]}
]})";

// Each test gets a world of its own that has already run two frames, so there is a drawn frame to
// compare with.
struct FrameChange : ::testing::Test {
    TestWorld w{Extra};
    void SetUp() override {
        w.AddScene("s", kScene);
        w.Start("s");
        w.Frames(2);
    }
    engine::Text& Label() { return *w.Find("Label").GetComponent<engine::Text>(); }
};

// The cases share one world and run in this order, and no change is undone. "Hello" set again is
// only a non-change because it comes before "Hello!", so a new case must fit the state the earlier
// ones leave.
TEST_F(FrameChange, AFrameDiffersExactlyWhenWhatItShowsChanged) {
    struct Case {
        const char* why;
        std::function<void(FrameChange&)> change;
        bool differs;
    } cases[] = {
        {"nothing changed", [](FrameChange&) {}, false},
        {"the same string set again", [](FrameChange& f) { f.Label().SetText("Hello"); }, false},
        {"a label rebuilt to the same geometry", [](FrameChange& f) { f.Label().SetVerticesDirty(); }, false},
        {"a longer string", [](FrameChange& f) { f.Label().SetText("Hello!"); }, true},
        {"a geometry effect hides letters", [](FrameChange& f) {
             // The string stays "Hello!" here. Only the limiter's number changes, so comparing
             // label strings alone would miss this difference.
             f.w.Find("Label").GetComponent<game::CharLimiter>()->SetNumberOfLetters(2);
         }, true},
        {"an object moved", [](FrameChange& f) { f.w.Find("Back").SetLocalPosition({1, 0, 0}); }, true},
        {"an image's colour", [](FrameChange& f) {
             f.w.Find("Back").GetComponent<engine::Image>()->color = engine::Color{1, 0, 0, 1};
         }, true},
        {"the GUI pass's texture applied anew", [](FrameChange& f) {
             auto& t = *f.w.Find("Gui").GetComponent<Overlay>()->texture;
             t.SetPixel(0, 0, engine::Color{1, 0, 0, 1});
             t.Apply();
         }, true},
        {"the window resized", [](FrameChange& f) { f.w.E().SetScreenSize({500, 900}); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The draw list is copied, because the frame run below replaces what Drawn() shows. With a
        // reference the list could end up compared with itself.
        const engine::DrawList before = w.E().Drawn();
        c.change(*this);
        w.Frames(1);
        EXPECT_EQ(!w.E().Drawn().SameFrame(before), c.differs);
        w.Frames(1);  // the next case starts from a settled frame
    }
}

TEST_F(FrameChange, ALabelMadeWhereAnotherWasDoesNotPassForIt) {
    engine::Text a, b;
    // Both labels are new and have the same content, so a counter starting from the same value in
    // each label would give equal revisions. They must differ even when nothing else does.
    EXPECT_NE(a.Revision(), b.Revision());
}

TEST_F(FrameChange, TheNextThingDueIsTheEarliestScheduledChange) {
    engine::Engine& e = w.E();
    const double now = e.Time().time;
    EXPECT_TRUE(std::isinf(e.NextDue())) << "nothing scheduled";

    auto& overlay = *w.Find("Gui").GetComponent<Overlay>();
    e.Invoke(overlay, "Noop", 2.0f);
    e.After(3.0f, [] {});
    EXPECT_NEAR(e.NextDue(), now + 2.0, 1e-9) << "the earlier of a delayed call and a timer";
    e.WakeAt(now + 0.5);
    EXPECT_NEAR(e.NextDue(), now + 0.5, 1e-9) << "a wake-up asked for";
    w.Frames(1);
    EXPECT_NEAR(e.NextDue(), now + 2.0, 1e-9) << "a wake-up is asked afresh each frame";

    // 100 canvas units in a second, easing out, on a screen of the canvas's own size.
    e.MoveLocal(w.Find("Back"), {100, 0, 0}, 1.0f);
    EXPECT_LT(e.NextDue(), e.Time().time + 1.0 / 60) << "at its start a tween moves more than a pixel a frame";
    w.Frames(55);
    // At 55 of 60 frames it stands at 99.3 and moves a fifth of a pixel a frame: half a pixel
    // on is about 0.04 s away.
    EXPECT_GT(e.NextDue(), e.Time().time + 2.0 / 60) << "near its end the frames that move no pixel are skipped";
    EXPECT_LT(e.NextDue(), e.Time().time + 3.0 / 60);
    w.Frames(6);
    EXPECT_NEAR(e.NextDue(), now + 2.0, 1e-9) << "the tween is over";

    e.CancelInvokes(overlay);
    EXPECT_NEAR(e.NextDue(), now + 3.0, 1e-9) << "a cancelled call is no longer due";
}

}  // namespace

namespace {

// What lies under an opaque solid over the whole canvas (a full-screen ad's backdrop) does not
// show, so its moves change no frame; under anything less, they do.
TEST(FrameChangeUnderACover, WhatAnOpaqueWholeCanvasCoverHidesChangesNoFrame) {
    struct Case {
        const char* why;
        const char* cover;  // the cover object's size, image and rotation
        bool differs;
    } cases[] = {
        {"opaque over the whole canvas", R"("size": [1080, 1920], "image": {"color": "#101418"})", false},
        {"larger than the canvas", R"("size": [1200, 2000], "image": {"color": "#101418"})", false},
        {"translucent", R"("size": [1080, 1920], "image": {"color": "#10141880"})", true},
        {"short of the canvas by a strip", R"("size": [1080, 1800], "image": {"color": "#101418"})", true},
        {"turned a quarter", R"("size": [1080, 1920], "rotation": 90, "image": {"color": "#101418"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TestWorld w;
        w.AddScene("s", std::string(R"({"scene": "s", "objects": [
            {"name": "Under", "size": [100, 100], "image": {"color": "#ff0000"}},
            {"name": "Cover", )") + c.cover + "}]}");
        w.Start("s");
        w.Frames(2);
        const engine::DrawList before = w.E().Drawn();
        w.Find("Under").SetLocalPosition({40, 0, 0});
        w.Frames(1);
        EXPECT_EQ(!w.E().Drawn().SameFrame(before), c.differs);
    }
}

}  // namespace
