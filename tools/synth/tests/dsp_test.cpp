// Oscillators play the pitch asked for, and filters pass and stop what they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "dsp.hpp"
#include "recipe.hpp"
#include "render.hpp"

namespace {

// Counts changes of sign between neighbouring samples, with zero taken as positive. A tone crosses
// twice per cycle, so the count is twice the frequency times the window in seconds.
int ZeroCrossings(const synth::Clip& clip, double from_s, double to_s) {
    int count = 0;
    const auto from = static_cast<std::size_t>(from_s * synth::kSampleRate);
    // The window is cut at the clip's end, which lets a caller ask for the last stretch without
    // knowing the exact frame count.
    const auto to = std::min(clip.frames(), static_cast<std::size_t>(to_s * synth::kSampleRate));
    for (std::size_t n = from + 1; n < to; ++n) {
        if ((clip.at(n - 1) < 0.0f) != (clip.at(n) < 0.0f)) ++count;
    }
    return count;
}

// The steady tones are counted in mid-note, away from attack and release. The tolerance of 2
// covers cycles cut by the window's edges.
TEST(Oscillators, PlayTheirPitchAndSweepToTheTarget) {
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        SCOPED_TRACE(wave);
        const auto clip = synth::Render(synth::ParseRecipe(
            std::string(R"({"about": "x", "voices": [{"wave": ")") + wave + R"(", "freq": "A4", "length": 1.0,
              "env": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.002}}]})", "pitch.json"));
        // 440 Hz crosses zero 2 x 44 times in 0.1 s.
        EXPECT_NEAR(ZeroCrossings(clip, 0.4, 0.5), 88, 2);
    }
    const auto sweep = synth::Render(synth::ParseRecipe(R"({"about": "x", "voices": [{"wave": "sine", "freq": 200, "to": 800,
        "length": 1.0, "env": {"attack": 0.001, "decay": 0, "sustain": 1, "release": 0.002}}]})", "sweep.json"));
    EXPECT_NEAR(ZeroCrossings(sweep, 0.0, 0.1), 2 * 200 * 0.1 * 1.07, 4);  // exp sweep: 200 Hz rising 7% in 0.1 s
    // The mirror case: over the last 0.1 s the pitch averages about 93% of its 800 Hz target,
    // giving roughly 149 crossings.
    EXPECT_NEAR(ZeroCrossings(sweep, 0.9, 1.0), 2 * 800 * 0.1 * 0.93, 6);
}

// The input sine has an amplitude of 1, so the output's peak is the gain itself.
double GainAt(const synth::Filter& settings, double hz) {
    synth::FilterState filter(settings);
    double peak = 0.0;
    for (int n = 0; n < synth::kSampleRate / 2; ++n) {
        const double y = filter.Process(std::sin(2.0 * std::numbers::pi * hz * n / synth::kSampleRate), settings.cutoff);
        // A quarter second is skipped and the next one measured, which at 100 Hz still leaves 25
        // cycles to catch a crest.
        if (n > synth::kSampleRate / 4) peak = std::max(peak, std::abs(y));  // after settling
    }
    return peak;
}

TEST(Filters, PassAndStopWhereTheyShould) {
    using synth::FilterType;
    struct Case { const char* why; synth::Filter filter; double hz; double lo, hi; };
    // The bounds leave room for gentle slopes: a single pole passes about 0.1 at ten times its
    // cutoff, under the 0.15 allowed. In the last row an unstable filter would grow past 1.
    const Case cases[] = {
        {"low pass keeps the bass", {FilterType::LowPass, 1000, std::nullopt, 1}, 100, 0.95, 1.0},
        {"low pass cuts the treble", {FilterType::LowPass, 1000, std::nullopt, 1}, 10000, 0.0, 0.15},
        {"high pass cuts the bass", {FilterType::HighPass, 1000, std::nullopt, 1}, 100, 0.0, 0.15},
        {"high pass keeps the treble (one pole: gently)", {FilterType::HighPass, 1000, std::nullopt, 1}, 10000, 0.9, 1.0},
        {"band pass is unity at its centre", {FilterType::BandPass, 1000, std::nullopt, 8}, 1000, 0.97, 1.03},
        {"a sharp band pass stops two octaves off", {FilterType::BandPass, 1000, std::nullopt, 8}, 4000, 0.0, 0.05},
        {"cutoffs beyond Nyquist are clamped, not unstable", {FilterType::BandPass, 30000, std::nullopt, 50}, 1000, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const double gain = GainAt(c.filter, c.hz);
        EXPECT_GE(gain, c.lo);
        EXPECT_LE(gain, c.hi);
    }
}

TEST(Rng, IsTheSameSequenceForTheSameSeed) {
    synth::Rng a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const auto x = a.Next();
        EXPECT_EQ(x, b.Next());
        // The neighbouring seed has to differ at every one of the 100 steps, not just somewhere in
        // the sequence.
        EXPECT_NE(x, c.Next());
    }
    synth::Rng u(7);
    for (int i = 0; i < 1000; ++i) {
        const double v = u.Uniform();
        ASSERT_GE(v, 0.0);
        // 1 itself is excluded, so a scattered copy starts before the end of its spread.
        ASSERT_LT(v, 1.0);
    }
}

}  // namespace
