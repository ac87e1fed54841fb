/*
 * Checks the WAV writer and reader against each other through files in the system temp directory.
 * One test compares size, header fields and chosen samples after a round trip; the others expect
 * std::runtime_error for a shortened file and an unopenable path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "wav.hpp"

namespace {

TEST(Wav, RoundTripsStereoPcm16) {
    synth::Clip clip;
    clip.channels = 2;
    // The last two values lie beyond full scale to exercise clamping.
    clip.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 1.5f, -1.5f};
    const auto path = std::filesystem::temp_directory_path() / "synth_wav_test.wav";
    synth::WriteWav(path.string(), clip);

    // 44 header bytes plus two per sample: 60 here.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * clip.samples.size());
    const synth::WavData wav = synth::ReadWav(path.string());
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sample_rate, 44100);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_EQ(wav.samples.size(), clip.samples.size());
    EXPECT_EQ(wav.samples[1], 16384);   // 0.5 rounds to nearest
    EXPECT_EQ(wav.samples[3], 32767);
    EXPECT_EQ(wav.samples[4], -32767);  // symmetric: never -32768
    EXPECT_EQ(wav.samples[6], 32767);   // over full scale clamps instead of wrapping
    EXPECT_EQ(wav.samples[7], -32767);
}

TEST(Wav, TruncatedFileIsRefused) {
    synth::Clip clip;
    clip.samples.assign(100, 0.1f);
    const auto path = std::filesystem::temp_directory_path() / "synth_wav_truncated.wav";
    synth::WriteWav(path.string(), clip);
    // Keeps the header and 16 of the 200 data bytes, so the declared size overruns the file.
    std::filesystem::resize_file(path, 60);
    EXPECT_THROW(synth::ReadWav(path.string()), std::runtime_error);
}

TEST(Wav, UnwritablePathIsAnError) {
    synth::Clip clip;
    clip.samples.assign(10, 0.0f);
    EXPECT_THROW(synth::WriteWav("/nonexistent/dir/x.wav", clip), std::runtime_error);
}

}  // namespace
