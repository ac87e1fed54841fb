// The music stream's own decoding: the length and samples SDL_mixer's whole decode of the same
// file gives, a loop that joins without a gap, and files that are damaged or not Ogg Opus.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/ogg_opus_stream.h"
#include "platform/sdl/opus_library.h"
#include "sdl_test_files.h"

namespace {

const std::filesystem::path kMusic = std::filesystem::path(ROOMESCAPE_CONTENT_DIR) / "audio/music/water.opus";

const sdl::OpusLibrary& Opus() {
    std::string error;
    const sdl::OpusLibrary* opus = sdl::OpusLibrary::Load(error);
    if (!opus) ADD_FAILURE() << error;
    return *opus;
}

std::vector<std::int16_t> ReadAll(sdl::OggOpusStream& s, int frames, bool loop) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * 2);
    // In pieces of a mix's size, as the mixer asks.
    int got = 0;
    for (int n; got < frames && (n = s.Read(pcm.data() + got * 2, std::min(2048, frames - got), loop)) > 0;) got += n;
    pcm.resize(static_cast<std::size_t>(got) * 2);
    return pcm;
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(OggOpusStream, DecodesWhatAWholeDecodeGivesAndLoopsWithoutAGap) {
    // SDL_mixer (through opusfile) as the reference: the same samples, give or take its dither.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
    Mix_Chunk* whole = Mix_LoadWAV(kMusic.c_str());
    ASSERT_TRUE(whole) << Mix_GetError();
    std::vector<std::int16_t> want(reinterpret_cast<const std::int16_t*>(whole->abuf),
                                   reinterpret_cast<const std::int16_t*>(whole->abuf) + whole->alen / 2);
    Mix_FreeChunk(whole);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    std::string error;
    auto stream = sdl::OggOpusStream::Open(Opus(), kMusic, error);
    ASSERT_TRUE(stream) << error;
    const int frames = static_cast<int>(want.size() / 2);
    const auto once = ReadAll(*stream, frames + 4800, false);
    EXPECT_EQ(once.size(), want.size()) << "the pre-skip and the end's trim";
    // Its dither is shaped noise of a few steps; a sample out of place is thousands away.
    int worst = 0;
    for (std::size_t i = 0; i < std::min(once.size(), want.size()); ++i) worst = std::max(worst, std::abs(once[i] - want[i]));
    EXPECT_LE(worst, 32);
    EXPECT_TRUE(stream->Fault().empty()) << stream->Fault();

    // Looping: the second time round is the first, sample for sample, straight after the end.
    stream->Rewind();
    const auto twice = ReadAll(*stream, frames + 9600, true);
    ASSERT_EQ(twice.size(), static_cast<std::size_t>(frames + 9600) * 2);
    EXPECT_TRUE(std::equal(twice.begin(), twice.begin() + frames * 2, once.begin()));
    EXPECT_TRUE(std::equal(twice.begin() + frames * 2, twice.end(), once.begin())) << "the loop's join";
}

TEST(OggOpusStream, FilesThatAreNotSoundOggOpusAreRefusedOrStopWithTheReason) {
    const std::string good = Bytes(kMusic);
    const std::size_t firstAudio = good.find("OggS", good.find("OggS", good.find("OggS", 1) + 1) + 1);
    ASSERT_NE(firstAudio, std::string::npos);
    std::string damaged = good, truncated = good.substr(0, firstAudio + 1000), head = good.substr(0, 40);
    damaged[firstAudio + 300] ^= 0x40;
    std::string badHead = good;
    badHead[28 + 9] = 3;  // the OpusHead's channel count
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
        const char* says;
    } cases[] = {
        {"not Ogg at all", "RIFF....WAVEfmt " + std::string(64, '\0'), false, "no Ogg page"},
        {"the first page alone, cut short", head, false, "ends inside a page"},
        {"its header page damaged", badHead, false, "checksum"},
        {"a page damaged after the headers", damaged, true, "checksum"},
        {"cut inside the first page of sound", truncated, true, "ends inside a page"},
    };
    sdltest::ContentFolder folder{"ogg-opus"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("x.opus", c.bytes);
        std::string error;
        auto stream = sdl::OggOpusStream::Open(Opus(), folder.Path("x.opus"), error);
        ASSERT_EQ(stream != nullptr, c.opens) << error;
        if (!stream) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            continue;
        }
        const auto pcm = ReadAll(*stream, 48000 * 60, true);
        EXPECT_LT(pcm.size(), 48000u * 60 * 2) << "a damaged stream does not go on for ever";
        EXPECT_NE(stream->Fault().find(c.says), std::string::npos) << stream->Fault();
    }
}

}  // namespace
