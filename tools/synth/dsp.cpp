/*
 * Works out single samples: oscillator values from a phase, envelope levels from a time, and
 * filter output from an input. Oscillators and envelopes depend on their arguments alone, so they
 * can be asked in any order. The random source and the filters carry state from call to call, so a
 * filter object belongs to one signal and must get its samples in time order.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

std::uint64_t Rng::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    Rng r(a * 0x100000001B3ull ^ (b + 0x632BE59BD9B4E019ull));
    return r.Next();
}

namespace {

double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillate(Wave wave, double phase, double step, double duty) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Triangle:
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, step);
    case Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, step);
        // The falling edge sits at phase == duty, so the phase is shifted to bring it to 0; adding
        // 1 keeps fmod's argument positive.
        v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
        return v;
    }
    case Wave::Noise:
        break;  // noise is not periodic; the renderer draws it from its own random source
    }
    return 0.0;
}

double EnvelopeLevel(const Envelope& env, double t, double length) {
    if (t <= 0.0 || t >= length) return 0.0;
    double attack = env.attack;
    double release = env.release;
    // Attack 0.3 and release 0.1 in a 0.2 s note are halved to 0.15 and 0.05.
    if (attack + release > length) {
        const double scale = length / (attack + release);
        attack *= scale;
        release *= scale;
    }
    const auto before_release = [&](double u) {
        if (u < attack) return u / attack;
        if (env.decay <= 0.0) return env.sustain;
        return env.sustain + (1.0 - env.sustain) * std::exp(-5.0 * (u - attack) / env.decay);
    };
    const double release_start = length - release;
    if (t < release_start) return before_release(t);
    const double u = (t - release_start) / release;
    const double fall = 1.0 - u;
    // Falls from the level reached when the release began, so a note cut short in its decay does
    // not jump.
    return before_release(release_start) * fall * fall;
}

double FilterState::Process(double x, double cutoff_hz) {
    // Staying below half the sample rate keeps the tan() below finite and positive.
    const double fc = std::clamp(cutoff_hz, 10.0, 0.45 * kSampleRate);
    switch (filter_.type) {
    case FilterType::LowPass:
    case FilterType::HighPass: {
        const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * fc / kSampleRate);
        lp_ += a * (x - lp_);
        return filter_.type == FilterType::LowPass ? lp_ : x - lp_;
    }
    case FilterType::BandPass: {
        // Zero-delay-feedback state-variable filter: stable at any cutoff and q.
        const double g = std::tan(std::numbers::pi * fc / kSampleRate);
        const double k = 1.0 / filter_.q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return v1 * k;  // unity gain at the centre frequency
    }
    }
    return x;
}

}  // namespace synth
