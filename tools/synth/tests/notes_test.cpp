/*
 * Checks that note names become frequencies, that sequences become timed notes, and that malformed
 * text gives an empty result for a name but an exception for a sequence.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "notes.hpp"

namespace {

TEST(Notes, NamesGiveEqualTemperedFrequencies) {
    struct Case { const char* name; double hz; };
    const Case cases[] = {
        {"A4", 440.0}, {"A0", 27.5}, {"C4", 261.6256}, {"C#5", 554.3653}, {"Eb3", 155.5635},
        {"B3", 246.9417}, {"Cb4", 246.9417},  // a flat C is the B below
        {"a5", 880.0},
    };
    for (const Case& c : cases) {
        const auto f = synth::NoteFrequency(c.name);
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(*f, c.hz, 1e-3) << c.name;
    }
    // Covers a missing octave, an unknown letter and anything after a single octave digit.
    for (const char* bad : {"", "H4", "A", "A#", "Ax4", "A44x", "A10"}) {
        EXPECT_FALSE(synth::NoteFrequency(bad)) << bad;
    }
}

TEST(Notes, SequenceKeepsTimeAcrossRestsAndChords) {
    const auto notes = synth::ParseSequence("C4/1 | E4+G4/0.5@0.5 r/2 A4/1.5 |");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[1].freqs.size(), 2u);
    EXPECT_DOUBLE_EQ(notes[1].velocity, 0.5);
    EXPECT_TRUE(notes[2].freqs.empty());
    // Bar lines take no time, but rests do: 1 + 0.5 + 2 puts A4 at beat 3.5.
    EXPECT_DOUBLE_EQ(notes[3].beat, 3.5);
    EXPECT_DOUBLE_EQ(notes[3].beats, 1.5);
}

TEST(Notes, BadStepsAreRejected) {
    // The number after @ is a velocity, and 2 is out of range.
    for (const char* bad : {"C4", "C4/0", "C4/-1", "C4/x", "C4+/1", "C4/1@2", "Q4/1"}) {
        EXPECT_THROW(synth::ParseSequence(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
