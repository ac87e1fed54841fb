// Scene changes through the fade, traced frame by frame at 60 frames a second.
#include <gtest/gtest.h>

#include "engine/texture.h"
#include "game/presentation/fade_manager.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Both scenes carry a FadeManager of their own, so the change from one to the other also passes
// between two scene objects of that class.
const char* kFrom = R"({"scene": "from", "objects": [{"name": "Fade", "components": [{"class": "FadeManager"}]}]})";
const char* kTo = R"({"scene": "to", "objects": [{"name": "Fade", "components": [{"class": "FadeManager"}]}]})";

// What one frame left behind, recorded after it ran; index 0 is the first frame after the test's
// last action.
struct Trace {
    std::string scene;
    bool fading;
    float alpha;
    std::optional<float> drawn;  // opacity of the overlay in the GUI pass, if drawn
};

std::vector<Trace> TraceFrames(TestWorld& w, int frames) {
    std::vector<Trace> t;
    for (int i = 0; i < frames; ++i) {
        w.Frames(1);
        // Fetched anew after each frame, so the trace never uses a pointer taken before a scene
        // change.
        auto* f = game::FadeManager::Instance();
        const auto& gui = w.E().Drawn().gui;
        t.push_back({w.E().SceneName(), f->isFading, f->fadeAlpha,
                     gui.empty() ? std::nullopt : std::optional<float>(gui.back().tint.a)});
    }
    return t;
}

TEST(Fade, TwoSecondFadeDarkensLoadsUnderBlackAndClears) {
    TestWorld w;
    w.AddScene("from", kFrom);
    w.AddScene("to", kTo);
    w.Start("from");
    w.Frames(1);
    auto* fade = game::FadeManager::Instance();

    fade->LoadLevel("to", 2.0f);
    EXPECT_TRUE(fade->isFading) << "already fading when LoadLevel returns";
    EXPECT_EQ(fade->fadeAlpha, 0.0f);
    EXPECT_EQ(w.E().SceneName(), "from") << "the caller's next statements run before the change";

    // 120 frames to darken and 120 to clear, with 20 to spare for checking that nothing is drawn
    // afterwards.
    auto t = TraceFrames(w, 260);
    // Index of the first frame in the new scene. If the scene never changes it ends at t.size(),
    // and the assertion stops the test before t[loaded] is read.
    size_t loaded = 0;
    while (loaded < t.size() && t[loaded].scene != "to") ++loaded;
    ASSERT_LT(loaded, t.size());
    // About two seconds of fade-out, rising all the way, the last frame just short of black.
    EXPECT_NEAR(static_cast<double>(loaded), 120, 2);
    // Strictly greater: a frame that repeats the previous opacity fails. At 120 frames a step is
    // about 0.0083, which leaves the last one near 0.99.
    for (size_t i = 1; i < loaded; ++i) EXPECT_GT(t[i].alpha, t[i - 1].alpha) << "frame " << i;
    EXPECT_GT(t[loaded - 1].alpha, 0.98f);
    EXPECT_LT(t[loaded - 1].alpha, 1.0f);
    EXPECT_EQ(t[loaded].drawn, 1.0f) << "the new scene is first shown under full black";

    size_t finished = loaded;
    while (finished < t.size() && t[finished].fading) ++finished;
    ASSERT_LT(finished, t.size());
    EXPECT_NEAR(static_cast<double>(finished - loaded), 120, 2) << "and about two seconds to clear";
    for (size_t i = 0; i < finished; ++i) {
        EXPECT_TRUE(t[i].fading) << "frame " << i;
        // As a screen shows it: to the nearest of its 256 steps.
        ASSERT_TRUE(t[i].drawn) << "frame " << i;
        // Half of one 8-bit step, about 0.00196, is the most that rounding to the nearest step can
        // shift a value; the 1e-6 allows for float error.
        EXPECT_NEAR(*t[i].drawn, t[i].alpha, 0.5 / 255 + 1e-6) << "the overlay shows fadeAlpha while fading, frame " << i;
    }
    for (size_t i = finished; i < t.size(); ++i) EXPECT_EQ(t[i].drawn, std::nullopt) << "nothing drawn after";
    EXPECT_LT(t[finished - 1].alpha, 0.02f);
}

TEST(Fade, IntervalZeroCutsWithinTwoFrames) {
    TestWorld w;
    w.AddScene("from", kFrom);
    w.AddScene("to", kTo);
    w.Start("from");
    w.Frames(1);
    game::FadeManager::Instance()->LoadLevel("to", 0);
    // Three frames, each with its own check: the first is already in the new scene, the second no
    // longer fades, the third draws no overlay.
    auto t = TraceFrames(w, 3);
    EXPECT_EQ(t[0].scene, "to");
    EXPECT_FALSE(t[1].fading);
    EXPECT_EQ(t[2].drawn, std::nullopt);
}

TEST(Fade, OverlayTextureIsThirtyTwoSquareWithAWhiteCorner) {
    TestWorld w;
    w.AddScene("from", kFrom);
    w.Start("from");
    const auto& tex = *game::FadeManager::Instance()->blackTexture;
    EXPECT_EQ(tex.Width(), 32);
    EXPECT_EQ(tex.Height(), 32);
    EXPECT_EQ(tex.Pixel(0, 0), (engine::Color32{255, 255, 255, 255}));
    EXPECT_GE(tex.Version(), 1u) << "the change was applied";
}

TEST(Fade, TwoTransitionsTogetherBothLoadTheirScenes) {
    TestWorld w;
    w.AddScene("from", kFrom);
    w.AddScene("to", kTo);
    // This scene has no FadeManager, yet TraceFrames dereferences Instance() in every frame spent
    // in it, so the instance has to outlive the scene that created it.
    w.AddScene("third", R"({"scene": "third", "objects": [{"name": "X"}]})");
    w.Start("from");
    w.Frames(1);
    auto* fade = game::FadeManager::Instance();
    fade->LoadLevel("to", 0.5f);
    fade->LoadLevel("third", 1.0f);
    // Fading out and in takes 60 frames for the first change and 120 for the second, so 200 are
    // enough even if the two ran one after the other.
    auto t = TraceFrames(w, 200);
    // Any frame will do, since "to" may show only briefly before "third" replaces it.
    bool sawTo = false;
    for (const auto& f : t) sawTo = sawTo || f.scene == "to";
    EXPECT_TRUE(sawTo);
    EXPECT_EQ(t.back().scene, "third");
    EXPECT_FALSE(t.back().fading);
}

}  // namespace
