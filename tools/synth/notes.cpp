/*
 * Turns the text of a music voice into timed notes. ParseSequence splits it at whitespace, takes
 * each step apart at '/', '@' and '+', and asks NoteFrequency for the pitches. A running beat
 * count gives each note its start, so steps follow one another without gaps. The first bad step
 * throws, and the notes read before it are lost.
 */
#include "notes.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace synth {

namespace {

// Accepts only text that strtod uses up to the end, so "1x" is refused, as are infinities and NaN.
std::optional<double> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<double> NoteFrequency(const std::string& name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    const std::string octave_text = name.substr(i);
    if (octave_text.empty() || octave_text.size() > 2) return std::nullopt;
    for (char c : octave_text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') return std::nullopt;
    }
    const int octave = std::atoi(octave_text.c_str());
    if (octave < 0 || octave > 9) return std::nullopt;
    // A4 gives (4 + 1) * 12 + 9 = 69, hence 440 Hz. Cb4 has semitone -1 and gives 59, the same as
    // B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<Note> ParseSequence(const std::string& text) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string step;
    double beat = 0.0;
    while (in >> step) {
        if (step == "|") continue;
        const auto fail = [&](const std::string& why) {
            throw std::invalid_argument("step \"" + step + "\": " + why);
        };
        const auto slash = step.find('/');
        if (slash == std::string::npos) fail("expected NOTE/BEATS, e.g. C4/1");
        Note note;
        note.beat = beat;
        std::string rest = step.substr(slash + 1);
        // The velocity is cut off first so that what remains after the slash is the beats alone.
        if (const auto at = rest.find('@'); at != std::string::npos) {
            const auto v = ParseNumber(rest.substr(at + 1));
            if (!v || *v < 0.0 || *v > 1.0) fail("expected a velocity from 0 to 1 after '@'");
            note.velocity = *v;
            rest = rest.substr(0, at);
        }
        const auto beats = ParseNumber(rest);
        if (!beats || *beats <= 0.0) fail("expected a positive number of beats after '/'");
        note.beats = *beats;
        const std::string pitches = step.substr(0, slash);
        if (pitches != "r") {
            std::size_t start = 0;
            // With <= a trailing '+' as in "C4+/1" still yields an empty name and so an error; <
            // would drop it silently.
            while (start <= pitches.size()) {
                const auto plus = pitches.find('+', start);
                const std::string name = pitches.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                const auto f = NoteFrequency(name);
                if (!f) fail("\"" + name + "\" is not a note name like A4, C#5 or Eb3");
                note.freqs.push_back(*f);
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }
        // A rest moves the beat on too, and is stored as a note without frequencies.
        beat += note.beats;
        notes.push_back(std::move(note));
    }
    return notes;
}

}  // namespace synth
