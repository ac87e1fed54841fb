// JSON recipes. Every key is checked: an unknown key is an error (a typo would otherwise be
// silently ignored), and each error names the file and the JSON path of the bad value.
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "notes.hpp"
#include "recipe.hpp"

namespace synth {

namespace {

using nlohmann::json;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Shortest attack/release that still starts and ends a sound without a click.
constexpr double kMinAttack = 0.0005;
constexpr double kMinRelease = 0.002;

// Pairs a JSON value with its path from the top, so that a check deep in the recipe can still say
// where it failed. Child and Element make new nodes with a longer path, such as
// voices[0].env.attack. The value and the source name are held by reference: the parsed document
// and the source string must outlive the nodes.
class Node {
public:
    Node(const json& value, std::string path, const std::string& source)
        : value_(value), path_(std::move(path)), source_(source) {}

    // Does not return, so code after a failed check need not handle the bad value. A message
    // starts like "beep.json: voices[0].gain: expected a number".
    [[noreturn]] void Fail(const std::string& what) const {
        throw RecipeError(source_ + ": " + (path_.empty() ? "(top level)" : path_), what);
    }

    // Object with only the given keys.
    void ExpectObject(std::initializer_list<const char*> keys) const {
        if (!value_.is_object()) Fail("expected an object, found " + std::string(value_.type_name()));
        const std::set<std::string> known(keys.begin(), keys.end());
        for (const auto& [key, _] : value_.items()) {
            if (!known.contains(key)) {
                std::string list;
                for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
                // Fails on the child, so the path ends in the unknown key itself and not in the
                // object around it.
                Child(key).Fail("unknown key; expected one of: " + list);
            }
        }
    }

    // A key set to null counts as present, so it fails the type check of its reader instead of
    // taking the default.
    bool Has(const char* key) const { return value_.contains(key); }
    // The key must exist: at() throws the JSON library's own exception, not a RecipeError, so call
    // Has first.
    Node Child(const std::string& key) const {
        return Node(value_.at(key), path_.empty() ? key : path_ + "." + key, source_);
    }
    Node Element(std::size_t i) const {
        return Node(value_.at(i), path_ + "[" + std::to_string(i) + "]", source_);
    }
    const json& value() const { return value_; }

    double Number(double lo = -kInf, double hi = kInf) const {
        if (!value_.is_number()) Fail("expected a number, found " + std::string(value_.type_name()));
        const double v = value_.get<double>();
        if (!(v >= lo && v <= hi)) Fail("expected a number " + Range(lo, hi) + ", found " + value_.dump());
        return v;
    }
    // The fallback is returned unchecked and may lie outside the range; ParseRecipe uses this to
    // let a bpm of 0 mean that none was given.
    double Number(const char* key, double fallback, double lo = -kInf, double hi = kInf) const {
        return Has(key) ? Child(key).Number(lo, hi) : fallback;
    }
    std::optional<double> OptionalNumber(const char* key, double lo = -kInf, double hi = kInf) const {
        if (!Has(key)) return std::nullopt;
        return Child(key).Number(lo, hi);
    }
    std::string String() const {
        if (!value_.is_string()) Fail("expected a string, found " + std::string(value_.type_name()));
        return value_.get<std::string>();
    }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        const Node n = Child(key);
        if (!n.value_.is_boolean()) n.Fail("expected true or false, found " + n.value_.dump());
        return n.value_.get<bool>();
    }
    std::uint64_t Seed(const char* key, std::uint64_t fallback) const {
        if (!Has(key)) return fallback;
        const Node n = Child(key);
        // The parser stores whole numbers from 0 up as unsigned, so -1 and 3.0 are both refused.
        // Reading an integer directly also keeps large seeds exact, which a double could not do
        // above 2^53.
        if (!n.value_.is_number_unsigned()) n.Fail("expected a whole number >= 0, found " + n.value_.dump());
        return n.value_.get<std::uint64_t>();
    }
    template <typename E>
    E Choice(const char* key, E fallback, const std::map<std::string, E>& names) const {
        if (!Has(key)) return fallback;
        const Node n = Child(key);
        const std::string s = n.String();
        if (const auto it = names.find(s); it != names.end()) return it->second;
        std::string list;
        for (const auto& [name, _] : names) list += std::string(list.empty() ? "" : ", ") + name;
        n.Fail("expected one of " + list + ", found \"" + s + "\"");
    }
    // A frequency in Hz or a note name.
    double Frequency() const {
        // A note name skips the range check below, but the names NoteFrequency accepts run from
        // about 15 Hz to 16.7 kHz and so fit within it.
        if (value_.is_string()) {
            const auto f = NoteFrequency(value_.get<std::string>());
            if (!f) Fail("expected a note name like A4, C#5 or Eb3, found " + value_.dump());
            return *f;
        }
        return Number(1.0, 20000.0);
    }

private:
    static std::string Range(double lo, double hi) {
        std::ostringstream s;
        if (lo > -kInf && hi < kInf) s << "from " << lo << " to " << hi;
        else if (lo > -kInf) s << ">= " << lo;
        else s << "<= " << hi;
        return s.str();
    }

    const json& value_;
    std::string path_;
    const std::string& source_;
};

// The defaults in Envelope serve as fallbacks for absent keys. Decay may be 0, which EnvelopeLevel
// takes as going straight to the sustain level.
Envelope ParseEnvelope(const Node& n) {
    n.ExpectObject({"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = n.Number("attack", e.attack, kMinAttack, 60.0);
    e.decay = n.Number("decay", e.decay, 0.0, 60.0);
    e.sustain = n.Number("sustain", e.sustain, 0.0, 1.0);
    e.release = n.Number("release", e.release, kMinRelease, 60.0);
    return e;
}

Filter ParseFilter(const Node& n) {
    n.ExpectObject({"type", "cutoff", "to", "q"});
    if (!n.Has("type")) n.Fail("expected a \"type\" (lowpass, highpass or bandpass)");
    Filter f;
    f.type = n.Choice<FilterType>("type", f.type,
        {{"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass}, {"bandpass", FilterType::BandPass}});
    if (!n.Has("cutoff")) n.Fail("expected a \"cutoff\" in Hz");
    f.cutoff = n.Child("cutoff").Frequency();
    if (n.Has("to")) f.cutoff_to = n.Child("to").Frequency();
    f.q = n.Number("q", f.q, 0.3, 50.0);
    // Needs the type to be read first. FilterState uses q for the band pass alone, so a q
    // elsewhere is an error instead of having no effect.
    if (n.Has("q") && f.type != FilterType::BandPass) n.Child("q").Fail("only a bandpass filter has a q");
    return f;
}

Lfo ParseLfo(const Node& n, double max_depth) {
    n.ExpectObject({"rate", "depth"});
    Lfo l;
    l.rate = n.Number("rate", l.rate, 0.01, 200.0);
    l.depth = n.Number("depth", l.depth, 0.0, max_depth);
    return l;
}

// Starts from the defaults in Voice and overwrites what the recipe gives. Checks on pairs of
// settings come after both have been read, so keep that order when adding keys. The loop argument
// is the flag of the whole recipe.
Voice ParseVoice(const Node& n, bool loop) {
    n.ExpectObject({"about", "wave", "freq", "to", "sweep", "curve", "duty", "at", "length", "env",
                    "whole", "gain", "pan", "fm", "vibrato", "tremolo", "filters", "repeat",
                    "scatter", "notes", "legato", "seed"});
    Voice v;
    if (n.Has("about")) n.Child("about").String();
    if (!n.Has("wave")) n.Fail("expected a \"wave\" (sine, square, triangle, saw or noise)");
    v.wave = n.Choice<Wave>("wave", v.wave,
        {{"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
         {"saw", Wave::Saw}, {"noise", Wave::Noise}});
    // A given frequency wins in all cases. Without one, noise gets 0, a voice with notes keeps the
    // default of 440, and any other voice is an error.
    if (n.Has("freq")) v.freq = n.Child("freq").Frequency();
    else if (v.wave == Wave::Noise) v.freq = 0.0;  // white noise
    else if (!n.Has("notes")) n.Fail("expected a \"freq\" (Hz or a note name) or \"notes\"");
    if (n.Has("to")) v.freq_to = n.Child("to").Frequency();
    v.sweep_time = n.OptionalNumber("sweep", 0.001, 60.0);
    v.sweep_curve = n.Choice<Curve>("curve", v.sweep_curve, {{"exp", Curve::Exponential}, {"linear", Curve::Linear}});
    v.duty = n.Number("duty", v.duty, 0.05, 0.95);
    v.at = n.Number("at", v.at, 0.0, 600.0);
    v.length = n.Number("length", v.length, 0.001, 600.0);
    if (n.Has("env")) v.env = ParseEnvelope(n.Child("env"));
    v.whole = n.Bool("whole", false);
    if (v.whole && !loop) n.Child("whole").Fail("only a loop can have a voice that sounds for the whole clip");
    if (v.whole && v.freq_to) n.Child("to").Fail("a whole-loop voice cannot sweep: its end must meet its start");
    v.gain = n.Number("gain", v.gain, 0.0, 16.0);
    v.pan = n.Number("pan", v.pan, -1.0, 1.0);
    if (n.Has("fm")) {
        const Node f = n.Child("fm");
        f.ExpectObject({"ratio", "index", "decay"});
        Fm fm;
        fm.ratio = f.Number("ratio", fm.ratio, 0.01, 32.0);
        fm.index = f.Number("index", fm.index, 0.0, 50.0);
        fm.decay = f.Number("decay", fm.decay, 0.0, 60.0);
        v.fm = fm;
    }
    if (n.Has("vibrato")) v.vibrato = ParseLfo(n.Child("vibrato"), 0.5);
    if (n.Has("tremolo")) v.tremolo = ParseLfo(n.Child("tremolo"), 1.0);
    if (n.Has("filters")) {
        const Node fs = n.Child("filters");
        if (!fs.value().is_array()) fs.Fail("expected a list of filters");
        for (std::size_t i = 0; i < fs.value().size(); ++i) v.filters.push_back(ParseFilter(fs.Element(i)));
    }
    if (n.Has("repeat")) {
        const Node r = n.Child("repeat");
        r.ExpectObject({"count", "every", "pitch_step", "gain_step"});
        Repeat rep;
        rep.count = static_cast<int>(r.Number("count", rep.count, 1, 1000));
        rep.every = r.Number("every", rep.every, 0.001, 60.0);
        rep.pitch_step = r.Number("pitch_step", rep.pitch_step, 0.1, 10.0);
        rep.gain_step = r.Number("gain_step", rep.gain_step, 0.0, 10.0);
        v.repeat = rep;
    }
    if (n.Has("scatter")) {
        const Node s = n.Child("scatter");
        s.ExpectObject({"count", "over", "pitch_jitter", "gain_jitter", "pan_jitter", "seed"});
        Scatter sc;
        sc.count = static_cast<int>(s.Number("count", sc.count, 1, 10000));
        sc.over = s.Number("over", sc.over, 0.001, 600.0);
        sc.pitch_jitter = s.Number("pitch_jitter", sc.pitch_jitter, 0.0, 4.0);
        sc.gain_jitter = s.Number("gain_jitter", sc.gain_jitter, 0.0, 1.0);
        sc.pan_jitter = s.Number("pan_jitter", sc.pan_jitter, 0.0, 1.0);
        sc.seed = s.Seed("seed", sc.seed);
        v.scatter = sc;
    }
    if (v.repeat && v.scatter) n.Fail("a voice has either \"repeat\" or \"scatter\", not both");
    if (n.Has("notes")) {
        const Node s = n.Child("notes");
        std::string text;
        if (s.value().is_array()) {
            // The space after each element keeps its last step apart from the first of the next:
            // "C4/1" and "E4/1" become "C4/1 E4/1 ".
            for (std::size_t i = 0; i < s.value().size(); ++i) text += s.Element(i).String() + " ";
        } else {
            text = s.String();
        }
        try {
            // ParseSequence knows the bad step but not the file, so its message is passed on with
            // the path of the notes added.
            v.notes = ParseSequence(text);
        } catch (const std::invalid_argument& e) {
            s.Fail(e.what());
        }
        // Reached by an empty text, an empty list or bar marks alone, none of which makes
        // ParseSequence throw.
        if (v.notes.empty()) s.Fail("expected at least one step like C4/1");
        if (v.whole) s.Fail("a whole-loop voice plays one tone, not notes");
    }
    v.legato = n.Number("legato", v.legato, 0.05, 2.0);  // above 1 lets notes ring into the next
    v.seed = n.Seed("seed", 0);
    return v;
}

}  // namespace

// Reads the top-level settings first and the voices last, because several checks look back: bars
// need bpm and length, and each voice needs the loop flag. The first error throws, so a caller
// gets a whole recipe or none.
Recipe ParseRecipe(const std::string& text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw RecipeError(source, std::string("not valid JSON: ") + e.what());
    }
    // The nodes refer to doc and source, which both live until this function returns; what goes
    // into the recipe is copied.
    const Node top(doc, "", source);
    top.ExpectObject({"about", "loop", "channels", "length", "bpm", "bars", "beats_per_bar", "seed",
                      "peak", "echo", "voices"});
    Recipe r;
    r.source = source;
    if (!top.Has("about")) top.Fail("expected an \"about\" line saying what the clip is for");
    r.about = top.Child("about").String();
    r.loop = top.Bool("loop", false);
    r.channels = static_cast<int>(top.Number("channels", 1, 1, 2));
    // The range alone would let 1.5 through, and the cast above has already cut it to 1, so the
    // number in the document is looked at again.
    if (top.Has("channels") && top.Child("channels").Number() != std::floor(top.Child("channels").Number())) {
        top.Child("channels").Fail("expected 1 or 2");
    }
    r.bpm = top.Number("bpm", 0.0, 20.0, 400.0);
    r.length = top.OptionalNumber("length", 0.01, 600.0);
    if (top.Has("bars")) {
        // A given bpm is at least 20, so 0 here can only mean that the key is absent.
        if (r.bpm == 0.0) top.Child("bars").Fail("bars need a \"bpm\"");
        if (r.length) top.Child("bars").Fail("give either \"length\" or \"bars\", not both");
        const double bars = top.Child("bars").Number(1, 1000);
        const double per_bar = top.Number("beats_per_bar", 4, 1, 32);
        // For example, 8 bars of 4 beats at 120 bpm give 8 * 4 * 60 / 120 = 16 seconds.
        r.length = bars * per_bar * 60.0 / r.bpm;
    }
    // Has to follow the bars, which may have filled in the length.
    if (r.loop && !r.length) top.Fail("a loop needs a \"length\" in seconds (or \"bpm\" and \"bars\")");
    r.seed = top.Seed("seed", r.seed);
    r.peak = top.Number("peak", r.peak, 0.01, 0.98);
    if (top.Has("echo")) {
        const Node e = top.Child("echo");
        e.ExpectObject({"delay", "feedback", "mix", "spread"});
        Echo echo;
        echo.delay = e.Number("delay", echo.delay, 0.005, 5.0);
        echo.feedback = e.Number("feedback", echo.feedback, 0.0, 0.9);
        echo.mix = e.Number("mix", echo.mix, 0.0, 1.0);
        echo.spread = e.Number("spread", echo.spread, 0.0, 1.0);
        r.echo = echo;
    }
    if (!top.Has("voices")) top.Fail("expected a list of \"voices\"");
    const Node voices = top.Child("voices");
    if (!voices.value().is_array() || voices.value().empty()) voices.Fail("expected a non-empty list of voices");
    for (std::size_t i = 0; i < voices.value().size(); ++i) {
        // The index goes into the path, so an error names the voice, counted from 0, as in
        // voices[2].
        r.voices.push_back(ParseVoice(voices.Element(i), r.loop));
    }
    return r;
}

// Reads the whole file at once and uses the path as the source name, so errors show it just as the
// caller gave it. Binary mode leaves line ends as they are, which is fine because JSON treats both
// CR and LF as blank space.
Recipe LoadRecipe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path, "cannot open the file for reading");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRecipe(text.str(), path);
}

}  // namespace synth
