// A recipe says how to build one clip: voices (oscillator, envelope, filters, timing) mixed
// into one buffer, an optional echo, and a target peak. Effects are one-shots whose length
// follows from their voices; loops have a fixed length and wrap every tail back to the start.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

// Bad recipe content: `where` is "file: json.path", `what` the expectation that failed.
class RecipeError : public std::runtime_error {
public:
    RecipeError(const std::string& where, const std::string& what)
        : std::runtime_error(where + ": " + what) {}
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterType { LowPass, HighPass, BandPass };
enum class Curve { Exponential, Linear };

struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;
};

struct Filter {
    FilterType type = FilterType::LowPass;
    double cutoff = 1000.0;
    std::optional<double> cutoff_to;  // swept over each note's length
    double q = 1.0;                   // band pass only
};

struct Fm {
    double ratio = 2.0;   // modulator frequency / carrier frequency
    double index = 1.0;   // peak phase deviation in radians
    double decay = 0.0;   // seconds for the index to fall by e; 0 keeps it constant
};

struct Lfo {
    double rate = 5.0;    // Hz
    double depth = 0.0;   // vibrato: fraction of the frequency; tremolo: fraction of the level
};

// Copies of a voice spaced evenly in time, each a step higher/softer than the one before.
struct Repeat {
    int count = 1;
    double every = 0.1;
    double pitch_step = 1.0;
    double gain_step = 1.0;
};

// Copies of a voice at seeded random times within `over` seconds (drips, crackles, ratchets).
struct Scatter {
    int count = 0;
    double over = 1.0;
    double pitch_jitter = 0.0;  // each copy's pitch is scaled by 2^(±jitter) octaves
    double gain_jitter = 0.0;   // each copy's gain is scaled by 1 - [0, jitter)
    double pan_jitter = 0.0;
    std::uint64_t seed = 1;
};

// One note of a sequence, in beats.
struct Note {
    double beat = 0.0;
    double beats = 1.0;
    std::vector<double> freqs;  // a chord plays several; empty is a rest
    double velocity = 1.0;
};

struct Voice {
    Wave wave = Wave::Sine;
    double freq = 440.0;
    std::optional<double> freq_to;  // pitch sweep target
    std::optional<double> sweep_time;  // defaults to the note's length
    Curve sweep_curve = Curve::Exponential;
    double duty = 0.5;
    double at = 0.0;       // seconds (or beats when the recipe has a tempo and the voice has notes)
    double length = 0.2;
    Envelope env;
    bool whole = false;    // loops only: sounds for the whole loop without an envelope
    double gain = 1.0;
    double pan = 0.0;      // -1 left .. 1 right
    std::optional<Fm> fm;
    std::optional<Lfo> vibrato;
    std::optional<Lfo> tremolo;
    std::vector<Filter> filters;
    std::optional<Repeat> repeat;
    std::optional<Scatter> scatter;
    std::vector<Note> notes;  // when set, the voice plays this sequence instead of one note
    double legato = 0.9;      // fraction of a note's beats that it sounds
    std::uint64_t seed = 0;   // noise seed; 0 derives one from the recipe seed and voice index
};

struct Echo {
    double delay = 0.25;
    double feedback = 0.3;
    double mix = 0.3;
    double spread = 0.0;  // stereo: extra delay of the right channel, seconds
};

struct Recipe {
    std::string source;   // file name, for messages
    std::string about;
    bool loop = false;
    int channels = 1;
    std::optional<double> length;  // loops: required (or from bpm and bars)
    double bpm = 0.0;              // 0: voices' times are seconds
    std::uint64_t seed = 1;
    double peak = 0.7;             // the clip is scaled so its largest sample is this
    std::optional<Echo> echo;
    std::vector<Voice> voices;
};

// Parses recipe JSON text; `source` names it in errors. Throws RecipeError.
Recipe ParseRecipe(const std::string& text, const std::string& source);
Recipe LoadRecipe(const std::string& path);

}  // namespace synth
