// The tool as the build runs it: what it writes is what the renderer made, and a broken
// recipe stops the build with the message instead of leaving a file behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "recipe.hpp"
#include "render.hpp"
#include "wav.hpp"

namespace {

struct ToolRun {
    int status;
    std::string output;
};

ToolRun RunSynth(const std::filesystem::path& recipe, const std::filesystem::path& out) {
    const std::string command = std::string(SYNTH_EXE) + " " + recipe.string() + " " + out.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    return {pclose(pipe), output};
}

std::filesystem::path TestDir() {
    const auto dir = std::filesystem::temp_directory_path() / "synth_cli_test";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Tool, WritesTheRenderedClip) {
    const auto recipe = TestDir() / "good.json";
    const auto out = TestDir() / "good.wav";
    const char* text = R"({"about": "x", "channels": 2, "voices": [{"wave": "triangle", "freq": "E4", "pan": 0.5, "length": 0.2}]})";
    std::ofstream(recipe) << text;
    const ToolRun run = RunSynth(recipe, out);
    ASSERT_EQ(run.status, 0) << run.output;

    const synth::Clip clip = synth::Render(synth::ParseRecipe(text, "good.json"));
    const synth::WavData wav = synth::ReadWav(out.string());
    EXPECT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.samples.size(), clip.samples.size());
    for (std::size_t i = 0; i < wav.samples.size(); ++i) ASSERT_EQ(wav.samples[i], synth::ToPcm16(clip.samples[i])) << i;
}

// The build runs the tool; its exit status is what stops a broken recipe from passing.
TEST(Tool, ExitsNonZeroWithTheMessageAndWritesNothing) {
    const auto recipe = TestDir() / "broken.json";
    const auto out = TestDir() / "broken.wav";
    std::filesystem::remove(out);
    std::ofstream(recipe) << R"({"about": "x", "voices": [{"wave": "sine", "freq": 440, "env": {"sustain": 3}}]})";

    const ToolRun run = RunSynth(recipe, out);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("recipe error: " + recipe.string() + ": voices[0].env.sustain: expected a number from 0 to 1, found 3"),
              std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
