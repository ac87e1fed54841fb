// Checks the game's own recipes under content/audio/: all 40 effects and the four loops are
// there, render cleanly (silent edges, no clipping, seamless loops), and no two effects sound
// alike (by their spectrum, loudness shape and length).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dsp.hpp"
#include "recipe.hpp"
#include "render.hpp"
#include "seam.hpp"

namespace {

// The directory comes from a macro that the build must define.
std::string RecipePath(const std::string& rel) { return std::string(SYNTH_RECIPE_DIR) + "/" + rel + ".json"; }

std::string EffectName(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "se%02d", n);
    return name;
}

// Rendering takes a moment; each clip is rendered once for all the checks.
const synth::Clip& Rendered(const std::string& rel) {
    static std::map<std::string, synth::Clip> cache;
    // Map references stay valid when more clips are added, so a test may hold one clip while it
    // renders another.
    auto it = cache.find(rel);
    if (it == cache.end()) it = cache.emplace(rel, synth::Render(synth::LoadRecipe(RecipePath(rel)))).first;
    return it->second;
}

struct Fingerprint {
    std::vector<double> bands;     // share of energy per band, sums to 1
    std::vector<double> envelope;  // RMS over 16 equal slices, loudest slice = 1
    double seconds = 0.0;
};

// The function hides the struct of the same name, which is why the type is written "struct
// Fingerprint" from here on. Only channel 0 is measured, which is enough for the mono effects.
Fingerprint Fingerprint(const synth::Clip& clip) {
    static const double kCentres[] = {80, 150, 280, 500, 900, 1600, 2800, 4500, 7000, 11000};
    struct Fingerprint f;
    f.seconds = static_cast<double>(clip.frames()) / synth::kSampleRate;
    double total = 0.0;
    for (double centre : kCentres) {
        // Each band starts with a fresh filter, so nothing rings over from the band before.
        synth::FilterState band({synth::FilterType::BandPass, centre, std::nullopt, 2.0});
        double energy = 0.0;
        for (std::size_t n = 0; n < clip.frames(); ++n) {
            const double y = band.Process(clip.at(n), centre);
            energy += y * y;
        }
        f.bands.push_back(energy);
        total += energy;
    }
    // Shares instead of raw energies make the result independent of loudness. Render refuses
    // silent clips, which would have no energy to divide by.
    for (double& b : f.bands) b /= total;
    // Up to 15 frames at the end are left out by the rounding: 1000 frames give 16 slices of 62
    // and leave 8.
    const std::size_t slice = std::max<std::size_t>(1, clip.frames() / 16);
    for (std::size_t s = 0; s < 16; ++s) {
        double sum = 0.0;
        for (std::size_t n = s * slice; n < std::min(clip.frames(), (s + 1) * slice); ++n) sum += clip.at(n) * clip.at(n);
        f.envelope.push_back(std::sqrt(sum / static_cast<double>(slice)));
    }
    const double loudest = *std::max_element(f.envelope.begin(), f.envelope.end());
    for (double& e : f.envelope) e /= loudest;
    return f;
}

double Distance(const struct Fingerprint& a, const struct Fingerprint& b) {
    // The log ratio treats longer and shorter alike: double or half the length adds 0.69 either
    // way.
    double d = std::abs(std::log(a.seconds / b.seconds));
    // Both sets of shares sum to 1, so this part lies between 0 for the same spectrum and 2 for
    // spectra with no band in common.
    for (std::size_t i = 0; i < a.bands.size(); ++i) d += std::abs(a.bands[i] - b.bands[i]);
    // The weights limit the loudness shape to 0.5 in total, so it counts for less than the
    // spectrum.
    for (std::size_t i = 0; i < a.envelope.size(); ++i) d += 0.5 * std::abs(a.envelope[i] - b.envelope[i]) / 16.0;
    return d;
}

float Peak(const synth::Clip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// The recipe is loaded here as well as in Rendered, because the cache keeps just the clip and the
// loop flag and about line are checked too.
TEST(ContentAudio, EveryEffectIsAShortCleanOneShot) {
    for (int n = 0; n < 40; ++n) {
        const std::string name = EffectName(n);
        SCOPED_TRACE(name);
        const synth::Recipe recipe = synth::LoadRecipe(RecipePath("se/" + name));
        EXPECT_FALSE(recipe.loop);
        EXPECT_EQ(recipe.channels, 1);
        // rfind with position 0 matches only at the very start, and the space after the name
        // demands a complete word.
        EXPECT_EQ(recipe.about.rfind(name + " ", 0), 0u) << "the about line starts with the clip's name: " << recipe.about;
        const synth::Clip& clip = Rendered("se/" + name);
        const double seconds = static_cast<double>(clip.frames()) / synth::kSampleRate;
        EXPECT_GT(seconds, 0.01);
        EXPECT_LT(seconds, 6.0);
        EXPECT_EQ(clip.at(0), 0.0f);
        EXPECT_EQ(clip.at(clip.frames() - 1), 0.0f);
        // Even the sharpest click rises over a few samples instead of jumping.
        for (std::size_t i = 0; i < 8; ++i) EXPECT_LT(std::abs(clip.at(i)), 0.5f * Peak(clip)) << "sample " << i;
        // 0.98 is also the highest peak a recipe may ask for.
        EXPECT_LE(Peak(clip), 0.98f);
        EXPECT_GT(Peak(clip), 0.2f);
    }
}

TEST(ContentAudio, NoTwoEffectsSoundAlike) {
    std::vector<struct Fingerprint> prints;
    for (int n = 0; n < 40; ++n) prints.push_back(Fingerprint(Rendered("se/" + EffectName(n))));
    double closest = 1e9;
    std::string closest_pair;
    for (int a = 0; a < 40; ++a) {
        // Starting at a + 1 skips self-comparison and mirrored pairs, leaving 780 pairs out of 40
        // effects.
        for (int b = a + 1; b < 40; ++b) {
            const double d = Distance(prints[a], prints[b]);
            // A difference in length alone passes this bound once one clip is about 28% longer
            // than the other.
            EXPECT_GT(d, 0.25) << EffectName(a) << " and " << EffectName(b) << " are too alike";
            if (d < closest) {
                closest = d;
                closest_pair = EffectName(a) + "/" + EffectName(b);
            }
        }
    }
    // Printed on success too, so a new effect that comes close to the limit shows up before it
    // fails.
    std::printf("closest pair of effects: %s, distance %.3f\n", closest_pair.c_str(), closest);
}

TEST(ContentAudio, FingerprintTellsACopyFromADifferentSound) {
    // The distinctness check must fail for a near copy: the same click, a touch louder.
    const synth::Clip& click = Rendered("se/se03");
    // Works on a copy, since the cached clip is shared with the other tests.
    synth::Clip louder = click;
    for (float& s : louder.samples) s *= 1.1f;
    // The 1.1 cancels out in the band shares and in the envelope scaled to its loudest slice, so
    // only rounding is left.
    EXPECT_LT(Distance(Fingerprint(click), Fingerprint(louder)), 0.01);
    // The other direction: a different sound must score twice the limit used between effects.
    EXPECT_GT(Distance(Fingerprint(click), Fingerprint(Rendered("se/se21"))), 0.5);
}

TEST(ContentAudio, MusicLoopsJoinSeamlessly) {
    // Length limits are in seconds and both inclusive.
    struct Loop { const char* rel; double min_s, max_s; };
    const Loop loops[] = {
        {"music/room", 30, 60}, {"music/ending1", 20, 40}, {"music/ending2", 20, 40}, {"music/water", 4, 60},
    };
    for (const Loop& l : loops) {
        SCOPED_TRACE(l.rel);
        const synth::Recipe recipe = synth::LoadRecipe(RecipePath(l.rel));
        EXPECT_TRUE(recipe.loop);
        const synth::Clip& clip = Rendered(l.rel);
        const double seconds = static_cast<double>(clip.frames()) / synth::kSampleRate;
        EXPECT_GE(seconds, l.min_s);
        EXPECT_LE(seconds, l.max_s);
        EXPECT_LE(Peak(clip), 0.98f);
        // Each channel has a seam of its own, so a stereo loop could click on one side only.
        for (int c = 0; c < clip.channels; ++c) {
            EXPECT_TRUE(synth::SeamIsSmooth(clip, c)) << "channel " << c << ": " << synth::DescribeSeam(clip, c);
        }
    }
}

}  // namespace
