// Note names ("A4", "C#5", "Eb3") to frequencies, and the sequence text of music voices:
// space-separated steps NOTE/BEATS, chords joined by '+', "r" for a rest, "@0.6" for velocity,
// '|' between bars for the reader only. Example: "C4/1 E4+G4/1 r/0.5 A4/1.5@0.8 |".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "recipe.hpp"

namespace synth {

// Equal temperament, A4 = 440 Hz. Returns nullopt for a malformed name.
std::optional<double> NoteFrequency(const std::string& name);

// Throws std::invalid_argument naming the offending step.
std::vector<Note> ParseSequence(const std::string& text);

}  // namespace synth
