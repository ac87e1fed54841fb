// A bad recipe must say which file, where in it, and what was expected.
#include <gtest/gtest.h>

#include <string>

#include "recipe.hpp"
#include "render.hpp"

namespace {

// One row of the table below: a recipe with a single mistake and the text its error must contain.
struct BadRecipe {
    // Shown as the trace when the row fails, so it gives the reason for the rule rather than the
    // name of a case.
    const char* why;
    const char* json;
    const char* expected;  // a part of the message
};

// Each row breaks one rule and is otherwise meant to be acceptable, so that the error can come
// from that rule alone. Places are written as paths with list indexes from 0, such as
// voices[0].filters[0].q. Since the expected text is only a part of the message, a row can pin the
// file, the place or the wording, and leave the rest free to change.
const BadRecipe kBadRecipes[] = {
    {"not JSON at all", R"({"about": "x", "voices": [)", "bad.json: not valid JSON"},
    {"the clip's purpose is documented in the recipe", R"({"voices": [{"wave": "sine", "freq": 440}]})",
     "bad.json: (top level): expected an \"about\""},
    {"typos are not silently ignored", R"({"about": "x", "voices": [{"wave": "sine", "freq": 440, "gian": 1}]})",
     "bad.json: voices[0].gian: unknown key; expected one of: about, wave,"},
    {"unknown wave names list the choices", R"({"about": "x", "voices": [{"wave": "sawtooth", "freq": 440}]})",
     "voices[0].wave: expected one of noise, saw, sine, square, triangle, found \"sawtooth\""},
    {"note names are checked", R"({"about": "x", "voices": [{"wave": "sine", "freq": "H4"}]})",
     "voices[0].freq: expected a note name like A4"},
    {"a click-free start needs some attack", R"({"about": "x", "voices": [{"wave": "sine", "freq": 440, "env": {"attack": 0}}]})",
     "voices[0].env.attack: expected a number from 0.0005 to 60, found 0"},
    {"a click-free end needs some release", R"({"about": "x", "voices": [{"wave": "sine", "freq": 440, "env": {"release": 0}}]})",
     "voices[0].env.release: expected a number from 0.002 to 60"},
    {"peak at or above full scale would clip", R"({"about": "x", "peak": 1.2, "voices": [{"wave": "sine", "freq": 440}]})",
     "bad.json: peak: expected a number from 0.01 to 0.98, found 1.2"},
    {"wrong type", R"({"about": "x", "voices": [{"wave": "sine", "freq": 440, "gain": "loud"}]})",
     "voices[0].gain: expected a number, found string"},
    {"sequence steps are checked", R"({"about": "x", "bpm": 90, "voices": [{"wave": "sine", "notes": "C4/1 E4 G4/1"}]})",
     "voices[0].notes: step \"E4\": expected NOTE/BEATS"},
    {"sequence note names are checked", R"({"about": "x", "bpm": 90, "voices": [{"wave": "sine", "notes": ["C4/1", "X9/1"]}]})",
     "voices[0].notes: step \"X9/1\": \"X9\" is not a note name"},
    {"a loop needs a length", R"({"about": "x", "loop": true, "voices": [{"wave": "sine", "freq": 440}]})",
     "a loop needs a \"length\""},
    {"bars need a tempo", R"({"about": "x", "loop": true, "bars": 4, "voices": [{"wave": "sine", "freq": 440}]})",
     "bars: bars need a \"bpm\""},
    {"a whole-loop voice in a one-shot makes no sense", R"({"about": "x", "voices": [{"wave": "sine", "freq": 440, "whole": true}]})",
     "voices[0].whole: only a loop can have"},
    {"a sweeping whole-loop voice could not join", R"({"about": "x", "loop": true, "length": 2, "voices": [{"wave": "sine", "freq": 440, "to": 880, "whole": true}]})",
     "voices[0].to: a whole-loop voice cannot sweep"},
    {"filters need a type", R"({"about": "x", "voices": [{"wave": "noise", "filters": [{"cutoff": 300}]}]})",
     "voices[0].filters[0]: expected a \"type\""},
    {"q belongs to the band pass", R"({"about": "x", "voices": [{"wave": "noise", "filters": [{"type": "lowpass", "cutoff": 300, "q": 4}]}]})",
     "voices[0].filters[0].q: only a bandpass filter has a q"},
    {"no voices", R"({"about": "x", "voices": []})", "voices: expected a non-empty list"},
    {"seeds are whole numbers", R"({"about": "x", "seed": -3, "voices": [{"wave": "sine", "freq": 440}]})",
     "seed: expected a whole number >= 0, found -3"},
};

TEST(RecipeErrors, NameTheFileThePlaceAndTheExpectation) {
    // One test walks the whole table, so a new rule in the parser needs just another row here.
    for (const BadRecipe& bad : kBadRecipes) {
        SCOPED_TRACE(bad.why);
        try {
            synth::ParseRecipe(bad.json, "bad.json");
            // Reached only when parsing succeeds. ADD_FAILURE records the miss and carries on, so
            // the remaining rows still run, where FAIL would leave the test at the first bad row.
            ADD_FAILURE() << "expected a RecipeError";
        } catch (const synth::RecipeError& e) {
            // A plain substring search: punctuation, quotes and spacing have to match the message
            // exactly.
            EXPECT_NE(std::string(e.what()).find(bad.expected), std::string::npos)
                << "expected: ..." << bad.expected << "..., got: " << e.what();
        }
    }
}

TEST(RecipeErrors, SilenceIsReportedNotWritten) {
    // A gain of 0 is a legal value, so parsing must succeed. It stands outside the try block,
    // where an unexpected parse error fails the test instead of passing for the silence error.
    const auto recipe = synth::ParseRecipe(R"({"about": "x", "voices": [{"wave": "sine", "freq": 440, "gain": 0}]})", "quiet.json");
    try {
        // Render finds the silence by measuring the mixed samples, whose peak of 0 is under its
        // 1e-9 limit.
        synth::Render(recipe);
        FAIL() << "expected a RecipeError";
    } catch (const synth::RecipeError& e) {
        // The file name was given to ParseRecipe and reaches this message through the recipe's
        // source field, so the match covers that path as well.
        EXPECT_NE(std::string(e.what()).find("quiet.json: the recipe renders to silence"), std::string::npos) << e.what();
    }
}

TEST(RecipeErrors, MissingFileIsNamed) {
    try {
        // The directory is meant not to exist either, so the open fails wherever the test runs.
        synth::LoadRecipe("/nonexistent/se99.json");
        FAIL() << "expected a RecipeError";
    } catch (const synth::RecipeError& e) {
        // Compared in full, unlike the table's messages: the path appears as it was passed in, and
        // with nothing parsed there is no place inside the file to name.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/se99.json: cannot open the file for reading");
    }
}

}  // namespace
