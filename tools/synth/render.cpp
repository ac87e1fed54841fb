/*
 * Turns each voice of a recipe into timed copies, synthesises every copy as dry mono samples and
 * mixes them into one buffer per channel. Render drives the work: Expand fixes times, pitches,
 * gains and seeds first, because an effect's length depends on where its last copy ends.
 * RenderInstance then runs oscillator, filters and envelope in that order, and Render places and
 * pans the result. The echo works on the finished mix. Peak scaling comes last, so the clip meets
 * the asked peak after everything else that changes its level.
 */
#include "render.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp.hpp"

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kEffectFadeOut = 0.01;  // seconds; only the echo's last whisper reaches it

// One sounding copy of a voice.
struct Instance {
    double start = 0.0;
    double length = 0.0;
    double freq = 0.0;
    // Equal to freq when the pitch stays put; SweptFrequency tests for exactly that.
    double freq_to = 0.0;
    double gain = 1.0;
    double pan = 0.0;
    std::uint64_t seed = 0;
};

// Times come out in seconds. A whole-loop voice spans the loop from 0, whatever its own start and
// length. A voice with notes gives one instance per frequency, so a chord gives several and a rest
// none. Repeat wins if scatter is set too.
std::vector<Instance> Expand(const Voice& v, std::size_t voice_index, const Recipe& r, double loop_length) {
    const double unit = r.bpm > 0.0 ? 60.0 / r.bpm : 1.0;  // seconds per time unit of the voice
    std::vector<Instance> base;
    if (v.whole) {
        base.push_back({0.0, loop_length, v.freq, v.freq, v.gain, v.pan, 0});
    } else if (!v.notes.empty()) {
        for (const Note& n : v.notes) {
            for (double f : n.freqs) {
                // The voice's sweep carries over to its notes as a ratio: with a voice going from
                // 200 to 400 Hz, a 300 Hz note ends at 600.
                const double ratio = v.freq_to ? *v.freq_to / v.freq : 1.0;
                base.push_back({(v.at + n.beat) * unit, n.beats * unit * v.legato, f, f * ratio,
                                v.gain * n.velocity, v.pan, 0});
            }
        }
    } else {
        base.push_back({v.at * unit, v.length * unit, v.freq, v.freq_to.value_or(v.freq), v.gain, v.pan, 0});
    }

    std::vector<Instance> out;
    const std::uint64_t voice_seed = v.seed != 0 ? v.seed : MixSeed(r.seed, voice_index + 1);
    if (v.repeat) {
        for (const Instance& b : base) {
            double pitch = 1.0, gain = 1.0;
            for (int k = 0; k < v.repeat->count; ++k) {
                Instance c = b;
                // At 120 bpm a unit is 0.5 s, so an "every" of 0.5 puts the copies 0.25 s apart.
                // The first copy is unchanged; the pitch and gain steps compound from the second
                // on.
                c.start += k * v.repeat->every * unit;
                c.freq *= pitch;
                c.freq_to *= pitch;
                c.gain *= gain;
                out.push_back(c);
                pitch *= v.repeat->pitch_step;
                gain *= v.repeat->gain_step;
            }
        }
    } else if (v.scatter) {
        Rng rng(MixSeed(voice_seed, v.scatter->seed));
        for (const Instance& b : base) {
            for (int k = 0; k < v.scatter->count; ++k) {
                Instance c = b;
                // Each copy draws start, pitch, gain and pan in this order from one generator.
                // Reordering or adding a draw changes how existing recipes sound.
                c.start += rng.Uniform() * v.scatter->over * unit;
                // The jitter is in octaves: 0.5 with a draw of 1 multiplies the pitch by 1.41,
                // with -1 by 0.71.
                const double pitch = std::exp2(v.scatter->pitch_jitter * rng.Signed());
                c.freq *= pitch;
                c.freq_to *= pitch;
                c.gain *= 1.0 - v.scatter->gain_jitter * rng.Uniform();
                c.pan = std::clamp(c.pan + v.scatter->pan_jitter * rng.Signed(), -1.0, 1.0);
                out.push_back(c);
            }
        }
    } else {
        out = std::move(base);
    }
    // The seed depends on the copy's position, so copies of one noise voice don't share their
    // random stream.
    for (std::size_t i = 0; i < out.size(); ++i) out[i].seed = MixSeed(voice_seed, i);
    return out;
}

// A whole-loop voice must run a whole number of cycles so its end meets its start.
double SnapToLoop(double freq, double loop_length) {
    // Zero must survive: for noise it means unsmoothed, and for the rest there is no cycle to fit.
    if (freq <= 0.0) return freq;
    // 441.3 Hz in a 1.5 s loop is 661.95 cycles, which becomes 662 cycles or 441.33 Hz. Very slow
    // rates are raised to one cycle per loop.
    return std::max(1.0, std::round(freq * loop_length)) / loop_length;
}

double SweptFrequency(const Voice& v, const Instance& in, double t) {
    // Leaving early also keeps a frequency of 0 out of the division below.
    if (in.freq_to == in.freq) return in.freq;
    const double span = v.sweep_time.value_or(in.length);
    // Clamping holds the target pitch once the sweep time is over.
    const double u = std::clamp(t / span, 0.0, 1.0);
    if (v.sweep_curve == Curve::Linear) return in.freq + (in.freq_to - in.freq) * u;
    // Equal times give equal ratios: 200 to 800 Hz passes 400 halfway, where the linear curve
    // passes 500.
    return in.freq * std::pow(in.freq_to / in.freq, u);
}

// Renders one instance, dry and mono, `frames` samples long.
std::vector<double> RenderInstance(const Voice& v, const Instance& in, std::size_t frames, double loop_length) {
    std::vector<double> out(frames);
    Rng noise(in.seed);
    const bool whole = v.whole;
    const double vib_rate = v.vibrato ? (whole ? SnapToLoop(v.vibrato->rate, loop_length) : v.vibrato->rate) : 0.0;
    const double trem_rate = v.tremolo ? (whole ? SnapToLoop(v.tremolo->rate, loop_length) : v.tremolo->rate) : 0.0;
    const double base_freq = whole ? SnapToLoop(in.freq, loop_length) : in.freq;
    // Snapped on its own, since a ratio like 1.37 times a fitting carrier need not fit the loop.
    // This rate stays fixed, while in a one-shot the modulator follows the moving pitch.
    const double fm_freq = v.fm && whole ? SnapToLoop(v.fm->ratio * base_freq, loop_length) : 0.0;

    // Smoothed noise of a whole loop repeats its random points each loop.
    std::vector<double> loop_points;
    if (v.wave == Wave::Noise && base_freq > 0.0 && whole) {
        // The snapped frequency makes this product a whole number apart from rounding error: 300
        // Hz over 1.5 s gives 450 points.
        loop_points.resize(static_cast<std::size_t>(std::llround(base_freq * loop_length)));
        for (double& p : loop_points) p = noise.Signed();
    }
    double noise_prev = noise.Signed(), noise_next = noise.Signed();
    std::size_t point = 0;

    double phase = 0.0, fm_phase = 0.0;
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double f = whole ? base_freq : SweptFrequency(v, in, t);
        // Over whole vibrato cycles the deviation averages out, so a whole-loop voice still
        // completes its whole number of cycles.
        if (v.vibrato) f *= 1.0 + v.vibrato->depth * std::sin(kTwoPi * vib_rate * t);
        const double step = f / kSampleRate;

        double x;
        if (v.wave == Wave::Noise) {
            if (f <= 0.0) {
                x = noise.Signed();
            } else {
                if (!loop_points.empty()) {
                    noise_prev = loop_points[point % loop_points.size()];
                    noise_next = loop_points[(point + 1) % loop_points.size()];
                }
                // Frequency here is random points per second, and phase is the position on the
                // straight line between two of them.
                x = noise_prev + (noise_next - noise_prev) * phase;
            }
        } else {
            double p = phase;
            if (v.fm) {
                double index = v.fm->index;
                if (v.fm->decay > 0.0) index *= std::exp(-t / v.fm->decay);
                // The index is in radians while phase counts cycles, hence the division: an index
                // of 1.5 shifts the phase by up to 0.24 of a cycle.
                p += index * std::sin(kTwoPi * fm_phase) / kTwoPi;
                p -= std::floor(p);
            }
            x = Oscillate(v.wave, p, step, v.duty);
        }
        out[n] = x;

        phase += step;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (v.wave == Wave::Noise && f > 0.0) {
                ++point;
                noise_prev = noise_next;
                noise_next = noise.Signed();
            }
        }
        if (v.fm) {
            fm_phase += (whole ? fm_freq : v.fm->ratio * f) / kSampleRate;
            fm_phase -= std::floor(fm_phase);
        }
    }

    // Filters before the envelope, so the envelope alone decides how the note starts and ends.
    const double length = static_cast<double>(frames - 1) / kSampleRate;
    for (const Filter& settings : v.filters) {
        FilterState state(settings);
        const auto cutoff_at = [&](std::size_t n) {
            if (!settings.cutoff_to) return settings.cutoff;
            const double u = length > 0.0 ? static_cast<double>(n) / static_cast<double>(frames - 1) : 0.0;
            // The cutoff glides by ratio over the whole instance: 500 to 2000 Hz passes 1000
            // halfway.
            return settings.cutoff * std::pow(*settings.cutoff_to / settings.cutoff, u);
        };
        if (whole) {
            // One pass to settle the filter as if the loop had been playing, then the real one.
            for (std::size_t n = 0; n < frames; ++n) state.Process(out[n], cutoff_at(n));
        }
        for (std::size_t n = 0; n < frames; ++n) out[n] = state.Process(out[n], cutoff_at(n));
    }

    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double level = whole ? 1.0 : EnvelopeLevel(v.env, t, length);
        // Tremolo only lowers the level, starting from full: a depth of 0.5 swings between 1 and
        // 0.5.
        if (v.tremolo) level *= 1.0 - v.tremolo->depth * (0.5 - 0.5 * std::cos(kTwoPi * trem_rate * t));
        out[n] *= level * in.gain;
    }
    return out;
}

double EchoTail(const Echo& e) {
    if (e.feedback <= 0.0) return e.delay;
    // Counts repeats until the echo falls to 0.003. Feedback 0.5 gives 8.4, rounded up to 9, so a
    // 0.1 s delay needs a 1 s tail. The formula needs a feedback below 1.
    const double repeats = std::ceil(std::log(3e-3) / std::log(e.feedback));
    return std::min(8.0, e.delay * (repeats + 1.0));
}

// Adds a feedback echo to one channel. In a loop the delay line wraps around, and it is run
// until the echoes of the end have settled onto the start.
void ApplyEcho(std::vector<double>& ch, const Echo& e, double delay_s, bool loop) {
    const std::size_t n = ch.size();
    const std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(delay_s * kSampleRate)));
    std::vector<double> wet(n, 0.0);
    if (!loop) {
        // The delay of at least one sample means wet[i - d] is already computed. Each echo thus
        // feeds the next, at 1, 0.5, 0.25 for a feedback of 0.5.
        for (std::size_t i = d; i < n; ++i) wet[i] = ch[i - d] + e.feedback * wet[i - d];
    } else {
        const double repeats = e.feedback > 0.0 ? std::ceil(std::log(1e-5) / std::log(e.feedback)) : 1.0;
        // With feedback 0.5, 17 repeats bring the echo under 1e-5. A 0.3 s delay in a 1 s loop
        // stretches them over 5.1 loops, rounded up to 6, plus one.
        const std::size_t passes = 1 + static_cast<std::size_t>(std::ceil(repeats * static_cast<double>(d) / static_cast<double>(n)));
        for (std::size_t p = 0; p <= passes; ++p) {
            for (std::size_t i = 0; i < n; ++i) {
                // Adding n before subtracting keeps the unsigned index from wrapping below zero,
                // and d % n allows a delay longer than the loop. Where j is not below i, wet[j]
                // still holds the previous pass.
                const std::size_t j = (i + n - d % n) % n;
                wet[i] = ch[j] + e.feedback * wet[j];
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) ch[i] += e.mix * wet[i];
}

}  // namespace

Clip Render(const Recipe& r) {
    std::vector<std::vector<Instance>> instances;
    const double loop_length = r.loop ? *r.length : 0.0;
    // For an effect the recipe's length is a minimum that later notes extend; a loop ignores this
    // value.
    double end = r.length.value_or(0.0);
    for (std::size_t i = 0; i < r.voices.size(); ++i) {
        instances.push_back(Expand(r.voices[i], i, r, loop_length));
        for (const Instance& in : instances.back()) end = std::max(end, in.start + in.length);
    }
    std::size_t frames;
    if (r.loop) {
        frames = static_cast<std::size_t>(std::llround(loop_length * kSampleRate));
    } else {
        const double tail = r.echo ? EchoTail(*r.echo) + r.echo->spread : 0.0;
        frames = static_cast<std::size_t>(std::ceil((end + tail) * kSampleRate)) + 1;
    }

    std::vector<std::vector<double>> mix(static_cast<std::size_t>(r.channels), std::vector<double>(frames, 0.0));
    for (std::size_t i = 0; i < r.voices.size(); ++i) {
        const Voice& v = r.voices[i];
        for (const Instance& in : instances[i]) {
            // The extra sample holds the envelope's closing zero.
            const std::size_t len = v.whole ? frames : static_cast<std::size_t>(std::llround(in.length * kSampleRate)) + 1;
            const std::vector<double> dry = RenderInstance(v, in, len, loop_length);
            const std::size_t offset = static_cast<std::size_t>(std::llround(in.start * kSampleRate));
            // Pan -1..1 maps to a quarter circle, so the power stays constant across it. The
            // factor of root two makes a centred voice 1.0 in both channels and a hard-panned one
            // 1.41 in one.
            const double angle = (in.pan + 1.0) * std::numbers::pi / 4.0;
            const double pan_gain[2] = {std::cos(angle) * std::numbers::sqrt2, std::sin(angle) * std::numbers::sqrt2};
            for (std::size_t c = 0; c < mix.size(); ++c) {
                const double g = r.channels == 1 ? 1.0 : pan_gain[c];
                for (std::size_t n = 0; n < len; ++n) {
                    std::size_t at = offset + n;
                    // In a 1 s loop at 44.1 kHz, sample 5000 of a note starting at 0.9 s falls on
                    // 44690 and lands on 590.
                    if (r.loop) at %= frames;
                    else if (at >= frames) break;
                    mix[c][at] += g * dry[n];
                }
            }
        }
    }

    if (r.echo) {
        for (std::size_t c = 0; c < mix.size(); ++c) {
            ApplyEcho(mix[c], *r.echo, r.echo->delay + (c == 1 ? r.echo->spread : 0.0), r.loop);
        }
    }

    if (!r.loop) {
        // Echo tails are estimated generously; drop what is below hearing (-60 dB of the peak).
        double loudest = 0.0;
        for (const auto& ch : mix) {
            for (double s : ch) loudest = std::max(loudest, std::abs(s));
        }
        std::size_t last = 0;
        for (const auto& ch : mix) {
            // The scan stops at the latest audible sample found so far, so a second channel can
            // only move the cut later and both keep one length.
            for (std::size_t n = ch.size(); n-- > last;) {
                if (std::abs(ch[n]) > 1e-3 * loudest) {
                    last = n;
                    break;
                }
            }
        }
        frames = std::min(frames, last + 1 + static_cast<std::size_t>(kEffectFadeOut * kSampleRate));
        for (auto& ch : mix) ch.resize(frames);
        const std::size_t fade = std::min(frames, static_cast<std::size_t>(kEffectFadeOut * kSampleRate));
        for (auto& ch : mix) {
            for (std::size_t k = 0; k < fade; ++k) {
                // k = 0 is the final sample, which becomes exactly zero.
                ch[frames - 1 - k] *= static_cast<double>(k) / static_cast<double>(fade);
            }
        }
    }

    double peak = 0.0;
    for (const auto& ch : mix) {
        for (double s : ch) peak = std::max(peak, std::abs(s));
    }
    if (peak < 1e-9) throw RecipeError(r.source, "the recipe renders to silence (all gains zero?)");
    // One factor for all channels keeps the stereo balance.
    const double scale = r.peak / peak;

    Clip clip;
    clip.channels = r.channels;
    clip.samples.resize(frames * static_cast<std::size_t>(r.channels));
    for (std::size_t n = 0; n < frames; ++n) {
        for (std::size_t c = 0; c < mix.size(); ++c) {
            clip.samples[n * mix.size() + c] = static_cast<float>(mix[c][n] * scale);
        }
    }
    return clip;
}

}  // namespace synth
