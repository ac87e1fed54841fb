/*
 * Converts float clips to 16-bit PCM WAV files and reads such files back. WriteWav builds the
 * whole file image in memory through the little-endian Put helpers, then writes it in one go.
 * ReadWav loads the file whole and walks its chunks, decoding numbers with the bounds-checked Get.
 * Failures surface as std::runtime_error.
 */
#include "wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace synth {

namespace {

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Builds the value from the highest byte down, so bytes 44 AC (hex) give 0xAC44, or 44100. The
// unsigned char cast stops bytes above 0x7F from sign-extending over the rest.
std::uint32_t Get(const std::string& in, std::size_t at, int bytes) {
    if (at + static_cast<std::size_t>(bytes) > in.size()) throw std::runtime_error("truncated WAV file");
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

// Clamps while still in double, before narrowing: 1.5 scales to 49151 and becomes 32767, where a
// direct cast could not hold it.
std::int16_t ToPcm16(float sample) {
    const double scaled = std::round(static_cast<double>(sample) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(scaled, -32767.0, 32767.0));
}

void WriteWav(const std::string& path, const Clip& clip) {
    const auto data_bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte prefix, hence 36 rather than 44.
    Put32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * channels * 2u);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, data_bytes);
    for (float s : clip.samples) Put16(out, static_cast<std::uint16_t>(ToPcm16(s)));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error(path + ": cannot open for writing");
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error(path + ": write failed");
}

WavData ReadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open for reading");
    const std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0) {
        throw std::runtime_error(path + ": not a RIFF/WAVE file");
    }
    WavData wav;
    bool have_format = false;
    // Fewer than 8 leftover bytes cannot hold a chunk header, so they end the walk.
    for (std::size_t at = 12; at + 8 <= in.size();) {
        const std::string id = in.substr(at, 4);
        const std::uint32_t size = Get(in, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (Get(in, body, 2) != 1) throw std::runtime_error(path + ": not PCM");
            wav.channels = static_cast<int>(Get(in, body + 2, 2));
            wav.sample_rate = static_cast<int>(Get(in, body + 4, 4));
            wav.bits = static_cast<int>(Get(in, body + 14, 2));
            have_format = true;
        } else if (id == "data") {
            // The format must come first, since the samples are decoded by it.
            if (!have_format || wav.bits != 16) throw std::runtime_error(path + ": expected 16-bit PCM data after the format");
            if (body + size > in.size()) throw std::runtime_error(path + ": truncated WAV data");
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i) {
                wav.samples[i] = static_cast<std::int16_t>(Get(in, body + 2 * i, 2));
            }
            return wav;
        }
        // Chunks are padded to even length: a size of 5 advances 6 bytes past the header. Unknown
        // chunks are skipped this way too.
        at = body + size + (size & 1);
    }
    throw std::runtime_error(path + ": no data chunk");
}

}  // namespace synth
