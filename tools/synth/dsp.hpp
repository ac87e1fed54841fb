// The building blocks of a voice: a seeded random source, band-limited oscillators, the ADSR
// envelope and the filters. All of them are deterministic for a given seed and sample rate.
#pragma once

#include <cstdint>

#include "recipe.hpp"

namespace synth {

// splitmix64: tiny, fast, and the same numbers on every platform (unlike std distributions).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Signed() { return 2.0 * Uniform() - 1.0; }                            // [-1, 1)

private:
    std::uint64_t state_;
};

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b);

// One sample of a periodic wave at `phase` in [0, 1); `step` is the phase increment per sample,
// used to round off the square's and saw's edges (polyBLEP) so they do not alias into hiss.
double Oscillate(Wave wave, double phase, double step, double duty);

// Envelope level at time t of a note `length` seconds long: 0 at t = 0 and at t = length.
// When attack and release do not fit the note they are shortened in proportion.
double EnvelopeLevel(const Envelope& env, double t, double length);

class FilterState {
public:
    explicit FilterState(const Filter& filter) : filter_(filter) {}
    double Process(double x, double cutoff_hz);
    const Filter& filter() const { return filter_; }

private:
    Filter filter_;
    double lp_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace synth
