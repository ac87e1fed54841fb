// The renderer's promises: notes start and end at zero, the peak is what the recipe asks,
// the same recipe gives the same samples, and a loop's end runs on into its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "dsp.hpp"
#include "recipe.hpp"
#include "render.hpp"
#include "seam.hpp"

namespace {

synth::Clip RenderText(const std::string& json) { return synth::Render(synth::ParseRecipe(json, "test.json")); }

float Peak(const synth::Clip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(Envelope, StartsAndEndsAtZeroWhateverTheShape) {
    struct Case { const char* why; synth::Envelope env; double length; };
    const Case cases[] = {
        {"plain", {0.01, 0.1, 0.5, 0.05}, 0.5},
        {"attack and release longer than the note are squeezed", {0.4, 0.1, 0.5, 0.4}, 0.3},
        {"full sustain", {0.001, 0.0, 1.0, 0.002}, 0.05},
        {"percussive, sustain zero", {0.0005, 0.02, 0.0, 0.01}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(synth::EnvelopeLevel(c.env, 0.0, c.length), 0.0);
        EXPECT_EQ(synth::EnvelopeLevel(c.env, c.length, c.length), 0.0);
        // No step anywhere: at 44.1 kHz the level moves by a small amount per sample.
        double prev = 0.0, largest_step = 0.0, top = 0.0;
        for (int n = 1; n <= static_cast<int>(c.length * synth::kSampleRate); ++n) {
            const double level = synth::EnvelopeLevel(c.env, n / double(synth::kSampleRate), c.length);
            largest_step = std::max(largest_step, std::abs(level - prev));
            top = std::max(top, level);
            prev = level;
        }
        EXPECT_LT(largest_step, 0.05);
        EXPECT_LE(top, 1.0);
        EXPECT_GT(top, 0.9);
    }
}

TEST(Render, OneShotsStartAndEndSilentAndHitTheirPeak) {
    // Loud, bright, overlapping voices and an echo that must not be cut off mid-sound.
    const auto clip = RenderText(R"({"about": "x", "peak": 0.8, "echo": {"delay": 0.1, "feedback": 0.6, "mix": 0.8},
        "voices": [{"wave": "square", "freq": 220, "length": 0.3, "gain": 9, "env": {"attack": 0.0005, "release": 0.002}},
                   {"wave": "saw", "freq": 3000, "length": 0.1, "at": 0.05, "gain": 9},
                   {"wave": "noise", "length": 0.2, "gain": 5}]})");
    ASSERT_GT(clip.frames(), 0u);
    EXPECT_EQ(clip.at(0), 0.0f);
    EXPECT_EQ(clip.at(clip.frames() - 1), 0.0f);
    EXPECT_NEAR(Peak(clip), 0.8f, 1e-6);
    // The echo's tail was given room: the clip runs well past the last note's end.
    EXPECT_GT(clip.frames(), static_cast<std::size_t>(0.3 * synth::kSampleRate * 2));
}

TEST(Render, SameRecipeSameSamplesOtherSeedOtherNoise) {
    const std::string recipe = R"({"about": "x", "seed": 5, "voices": [{"wave": "noise", "length": 0.2},
        {"wave": "sine", "freq": 800, "length": 0.03, "scatter": {"count": 6, "over": 0.2, "pitch_jitter": 0.5}}]})";
    const auto a = RenderText(recipe);
    const auto b = RenderText(recipe);
    EXPECT_EQ(a.samples, b.samples);

    std::string reseeded = recipe;
    reseeded.replace(reseeded.find("\"seed\": 5"), 9, "\"seed\": 6");
    EXPECT_NE(a.samples, RenderText(reseeded).samples);
}

TEST(Render, SequencesFollowTheTempo) {
    // Two notes at 120 bpm, the second starting at beat 2 = 1.0 s; silence between them.
    const auto clip = RenderText(R"({"about": "x", "bpm": 120, "voices": [{"wave": "sine", "notes": "A4/1 r/1 A4/1", "legato": 1.0,
        "env": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.01}}]})");
    EXPECT_EQ(clip.at(static_cast<std::size_t>(0.75 * synth::kSampleRate)), 0.0f);
    float second = 0.0f;
    for (std::size_t n = 0; n < 2000; ++n) second = std::max(second, std::abs(clip.at(static_cast<std::size_t>(1.1 * synth::kSampleRate) + n)));
    EXPECT_GT(second, 0.5f);
}

TEST(Render, StereoPanPutsTheVoiceOnOneSide) {
    const auto clip = RenderText(R"({"about": "x", "channels": 2, "voices": [{"wave": "sine", "freq": 440, "pan": -1, "length": 0.1}]})");
    ASSERT_EQ(clip.channels, 2);
    float right = 0.0f;
    for (std::size_t n = 0; n < clip.frames(); ++n) right = std::max(right, std::abs(clip.at(n, 1)));
    EXPECT_LT(right, 1e-6f);
}

TEST(Loop, KeepsItsLengthAndFoldsTailsOntoTheStart) {
    // A note that starts 0.1 s before the end of a 1 s loop rings on into the start.
    const auto clip = RenderText(R"({"about": "x", "loop": true, "length": 1.0, "voices": [
        {"wave": "sine", "freq": 300, "at": 0.9, "length": 0.3, "env": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.05}}]})");
    ASSERT_EQ(clip.frames(), static_cast<std::size_t>(synth::kSampleRate));
    float start = 0.0f;
    for (std::size_t n = 0; n < 4000; ++n) start = std::max(start, std::abs(clip.at(n)));
    EXPECT_GT(start, 0.5f);
    EXPECT_TRUE(synth::SeamIsSmooth(clip, 0)) << synth::DescribeSeam(clip, 0);
}

TEST(Loop, WholeVoicesRunWholeCyclesSoTheSeamJoins) {
    // 441.3 Hz does not fit 1.5 s a whole number of times; the voice is tuned to one that does,
    // and so are its vibrato, tremolo and modulator.
    const auto clip = RenderText(R"({"about": "x", "loop": true, "length": 1.5, "voices": [
        {"wave": "saw", "freq": 441.3, "whole": true, "vibrato": {"rate": 5.3, "depth": 0.02},
         "tremolo": {"rate": 0.7, "depth": 0.5}, "fm": {"ratio": 1.37, "index": 1.5},
         "filters": [{"type": "lowpass", "cutoff": 2000}, {"type": "bandpass", "cutoff": 900, "q": 3}]},
        {"wave": "noise", "freq": 300, "whole": true, "filters": [{"type": "lowpass", "cutoff": 1500}]}]})");
    EXPECT_TRUE(synth::SeamIsSmooth(clip, 0)) << synth::DescribeSeam(clip, 0);
}

TEST(Loop, EchoOfTheEndSoundsAtTheStart) {
    const auto clip = RenderText(R"({"about": "x", "loop": true, "length": 1.0, "echo": {"delay": 0.3, "feedback": 0.5, "mix": 1.0},
        "voices": [{"wave": "sine", "freq": 500, "at": 0.8, "length": 0.15}]})");
    // 0.8 s + 0.3 s delay lands at 0.1 s of the next pass.
    float echo = 0.0f;
    for (std::size_t n = 0; n < 6000; ++n) echo = std::max(echo, std::abs(clip.at(static_cast<std::size_t>(0.1 * synth::kSampleRate) + n)));
    EXPECT_GT(echo, 0.2f);
    EXPECT_TRUE(synth::SeamIsSmooth(clip, 0)) << synth::DescribeSeam(clip, 0);
}

TEST(Loop, AHardCutAtTheSeamIsCaught) {
    // The seam check itself must fail on the click it exists to catch.
    synth::Clip clip;
    for (int n = 0; n < synth::kSampleRate; ++n) clip.samples.push_back(0.5f * static_cast<float>(std::sin(n * 0.01)));
    clip.samples.back() = 0.6f;
    clip.samples.front() = -0.6f;
    EXPECT_FALSE(synth::SeamIsSmooth(clip, 0));
}

}  // namespace
