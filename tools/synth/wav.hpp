// 16-bit PCM WAV files at the synthesiser's sample rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render.hpp"

namespace synth {

// Rounds to 16 bits, clamping at full scale. Throws std::runtime_error if the file cannot be written.
void WriteWav(const std::string& path, const Clip& clip);

struct WavData {
    int channels = 0;
    int sample_rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// Reads the PCM files WriteWav makes (for checks and tests). Throws std::runtime_error.
WavData ReadWav(const std::string& path);

std::int16_t ToPcm16(float sample);

}  // namespace synth
