/*
 * Parses a minimal one-voice recipe, renders it and expects over 100 frames.
 */
#include <gtest/gtest.h>
#include "render.hpp"
TEST(Smoke, Renders) {
    auto r = synth::ParseRecipe(R"({"about":"x","voices":[{"wave":"sine","freq":440}]})", "x.json");
    auto c = synth::Render(r);
    EXPECT_GT(c.frames(), 100u);
}
