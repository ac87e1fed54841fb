// Sound through SDL_mixer on the dummy audio driver: channels, volumes, loops, and clips that
// do not decode.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/stderr_log.h"
#include "sdl_test_files.h"

namespace {

// Each test writes its sound files into a content folder, asks the mixer to play them for numbered
// sources, and checks the result through the mixer's own queries, SDL_mixer's channel volumes and
// the kept log. The members depend on each other in the order they are declared: the assets need
// the folder's root and the mixer needs the log, which therefore also outlives it. Reset hands
// over the assets before any clip is played. Where the audio thread finds a fault or the device
// opens late, the tests call Pump repeatedly until the outcome shows.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        content_.WriteWav("audio/loop.wav");
        content_.WriteWav("audio/other.wav");
        content_.Write("audio/broken.wav", "RIFF but not really a wave file");
        audio_.Reset(assets_);
        ASSERT_TRUE(audio_.HasDevice()) << "the dummy audio driver should open";
    }
    sdltest::ContentFolder content_{"audio"};
    engine::Assets assets_{content_.Root()};
    sdl::StderrLog log_{true};
    sdl::MixerAudio audio_{log_};
};

TEST_F(MixerAudioTest, EachLoopingSourceHasItsOwnChannelAndVolume) {
    auto loop = assets_.Clip("audio/loop.wav"), other = assets_.Clip("audio/other.wav");
    audio_.Play(1, loop, 0.5f, true);
    audio_.Play(2, other, 1.0f, true);
    int a = audio_.ChannelOf(1), b = audio_.ChannelOf(2);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio_.IsPlaying(1));
    EXPECT_TRUE(audio_.IsPlaying(2));
    // Passing -1 to Mix_Volume reads the volume without changing it. MIX_MAX_VOLUME is 128, so 0.5
    // gives 64 and the 0.25 set next gives 32.
    EXPECT_EQ(Mix_Volume(a, -1), MIX_MAX_VOLUME / 2);
    audio_.SetVolume(1, 0.25f);
    EXPECT_EQ(Mix_Volume(a, -1), 32);
    EXPECT_EQ(Mix_Volume(b, -1), MIX_MAX_VOLUME) << "the other source keeps its volume";

    // A burst of one-shots mixes on the shared pool and takes no source's channel.
    for (int i = 0; i < sdl::MixerAudio::kOneShotChannels + 4; ++i) audio_.PlayOneShot(other, 0.1f);
    EXPECT_TRUE(audio_.IsPlaying(1));
    EXPECT_TRUE(audio_.IsPlaying(2));
    EXPECT_EQ(Mix_Volume(a, -1), 32);

    audio_.Stop(1);
    EXPECT_FALSE(audio_.IsPlaying(1));
    EXPECT_TRUE(audio_.IsPlaying(2));
    audio_.Play(1, loop, 1.0f, true);
    EXPECT_TRUE(audio_.IsPlaying(1)) << "plays again from the start";
    EXPECT_EQ(audio_.ChannelOf(1), a);
    // Source 1 was started again after source 2 and still comes first, so the list does not follow
    // the order of starting.
    EXPECT_EQ(audio_.PlayingClips(), (std::vector<engine::AudioClipId>{loop, other}));
}

TEST_F(MixerAudioTest, ManySourcesEachStillGetAChannel) {
    auto loop = assets_.Clip("audio/loop.wav");
    std::vector<int> channels;
    // SDL_mixer begins with 8 channels, so 40 sources need the number to grow while earlier loops
    // go on playing.
    for (int source = 1; source <= 40; ++source) {
        audio_.Play(source, loop, 1.0f, true);
        channels.push_back(audio_.ChannelOf(source));
    }
    std::sort(channels.begin(), channels.end());
    // After sorting, a channel used twice would stand next to itself, which is what adjacent_find
    // looks for.
    EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end()) << "two sources share a channel";
    for (int source = 1; source <= 40; ++source) EXPECT_TRUE(audio_.IsPlaying(source)) << source;
}

TEST_F(MixerAudioTest, UndecodableClipIsReportedOnceWithItsPathAndStaysSilent) {
    auto broken = assets_.Clip("audio/broken.wav"), loop = assets_.Clip("audio/loop.wav");
    audio_.PlayOneShot(broken, 1);
    audio_.Play(3, broken, 1, false);
    // The broken clip is asked for three times, once as a one-shot and twice for a source, yet its
    // path may appear in one line only: the failure is remembered for the clip, not for the way it
    // is played.
    audio_.Play(3, broken, 1, false);
    audio_.Play(4, loop, 1, true);
    const std::string path = content_.Path("audio/broken.wav").string();
    auto mentions = std::count_if(log_.Lines().begin(), log_.Lines().end(),
                                  [&](const std::string& l) { return l.find(path) != std::string::npos; });
    EXPECT_EQ(mentions, 1);
    EXPECT_FALSE(audio_.IsPlaying(3));
    EXPECT_TRUE(audio_.IsPlaying(4)) << "other clips still play";
}

TEST_F(MixerAudioTest, ALongLoopStreamsFromItsFileAndASecondOneIsDecoded) {
    // Music ships as Ogg Opus, which is what streams; a long loop of another kind decodes whole.
    std::filesystem::copy_file(std::filesystem::path(ROOMESCAPE_CONTENT_DIR) / "audio/music/ending1.opus",
                               content_.Path("audio/music.opus"));
    content_.WriteWav("audio/music2.wav", 7);  // 300 KB: long enough to stream, were it Opus
    auto music = assets_.Clip("audio/music.opus"), music2 = assets_.Clip("audio/music2.wav");
    audio_.Play(1, music, 0.5f, true);
    EXPECT_TRUE(audio_.Streams(1));
    EXPECT_TRUE(audio_.IsPlaying(1));
    // This has to be checked before music2 plays, since that clip is decoded whole and raises the
    // count.
    EXPECT_EQ(audio_.DecodedBytes(), 0u) << "streamed, not decoded whole";
    EXPECT_EQ(audio_.StreamVolume(), MIX_MAX_VOLUME / 2);
    audio_.SetVolume(1, 0.25f);
    EXPECT_EQ(audio_.StreamVolume(), 32) << "the source's volume is the stream's";

    audio_.Play(2, music2, 1.0f, true);
    EXPECT_FALSE(audio_.Streams(2)) << "not Ogg Opus";
    EXPECT_TRUE(audio_.IsPlaying(2));
    EXPECT_GT(audio_.DecodedBytes(), 0u);
    EXPECT_TRUE(audio_.IsPlaying(1));
    // The same file can play both ways at once: source 1 streams it while source 5 gets a decoded
    // clip, because there is one stream only.
    audio_.Play(5, music, 1.0f, true);
    EXPECT_FALSE(audio_.Streams(5)) << "the one stream is taken";
    EXPECT_TRUE(audio_.IsPlaying(5));
    audio_.Stop(5);

    audio_.PauseAll(true);
    EXPECT_TRUE(audio_.StreamPaused()) << "the background silences the music too";
    audio_.PauseAll(false);
    EXPECT_FALSE(audio_.StreamPaused());

    audio_.Stop(1);
    EXPECT_FALSE(audio_.IsPlaying(1));
    EXPECT_TRUE(audio_.IsPlaying(2)) << "stopping the stream leaves the other loop";
    audio_.Play(3, music, 1.0f, false);
    EXPECT_FALSE(audio_.Streams(3)) << "a single play is a clip";
    audio_.Play(4, music, 1.0f, true);
    EXPECT_TRUE(audio_.Streams(4)) << "the stream is free again";
    // The music is listed twice, for source 3 as a decoded clip and for source 4 as the stream.
    EXPECT_EQ(audio_.PlayingClips(), (std::vector<engine::AudioClipId>{music2, music, music}));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(MixerAudioTest, AStreamThatTurnsOutDamagedIsReportedOnceAndStops) {
    // Whole headers, then a page whose checksum fails: found by the audio thread as it plays.
    std::string bytes;
    {
        std::ifstream in(std::filesystem::path(ROOMESCAPE_CONTENT_DIR) / "audio/music/ending1.opus", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // An Ogg page begins with "OggS". The search starts at 1 to pass over the marker at the start
    // of the file, so this finds the third one after it, the fourth page.
    const std::size_t third = bytes.find("OggS", bytes.find("OggS", bytes.find("OggS", 1) + 1) + 1);
    ASSERT_NE(third, std::string::npos);
    // XOR with a value other than zero is sure to change the byte, so the checksum stored in the
    // page no longer matches.
    bytes[third + 200] ^= 0x55;
    content_.Write("audio/damaged.opus", bytes);
    audio_.Play(1, assets_.Clip("audio/damaged.opus"), 1.0f, true);
    ASSERT_TRUE(audio_.Streams(1));
    const std::string path = content_.Path("audio/damaged.opus").string();
    // Waits at most 500 times 10 ms, about 5 seconds, so a stream that never stops fails the test
    // instead of hanging it.
    for (int i = 0; i < 500 && audio_.IsPlaying(1); ++i) {
        SDL_Delay(10);
        audio_.Pump();
    }
    // The loop can end on IsPlaying alone, so one more Pump runs before the log is read.
    audio_.Pump();
    EXPECT_FALSE(audio_.IsPlaying(1)) << "the mixer went on with a damaged stream";
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_NE(log_.Lines()[0].find(path), std::string::npos) << log_.Lines()[0];
    EXPECT_NE(log_.Lines()[0].find("checksum"), std::string::npos) << log_.Lines()[0];
    audio_.Play(1, assets_.Clip("audio/damaged.opus"), 1.0f, true);
    audio_.Pump();
    EXPECT_EQ(log_.Lines().size(), 1u) << "reported once";
}

TEST_F(MixerAudioTest, DecodedClipsStayWithinTheBudgetAndOnesThatPlayAreKept) {
    // Each 4.5 s clip decodes to about 0.8 MB at the device's rate; eight are past the budget.
    for (int i = 0; i < 8; ++i) content_.WriteWav("audio/clip" + std::to_string(i) + ".wav", 4.5);
    auto clip = [&](int i) { return assets_.Clip("audio/clip" + std::to_string(i) + ".wav"); };
    // Source 9 loops clip 0 throughout, so this clip must survive while the others come and go on
    // source 1.
    audio_.Play(9, clip(0), 1.0f, true);
    std::size_t largest = 0;
    // The second round asks again for clips that may have been freed in the first, which then have
    // to load anew.
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i < 8; ++i) {
            audio_.Play(1, clip(i), 1.0f, false);
            EXPECT_TRUE(audio_.IsPlaying(1)) << "clip " << i << ", round " << round;
            largest = std::max(largest, audio_.DecodedBytes());
            audio_.Stop(1);
        }
    }
    EXPECT_LE(largest, sdl::MixerAudio::kClipBudget + (1u << 20)) << "the budget and the clip just loaded";
    // The lower bound shows that stopped clips are kept for reuse; freeing each at its stop would
    // leave just two clips, about 1.6 MB, at a time.
    EXPECT_GT(largest, sdl::MixerAudio::kClipBudget / 2);
    EXPECT_TRUE(audio_.IsPlaying(9)) << "the loop that plays kept its clip";
    EXPECT_TRUE(log_.Lines().empty());
}

// The game's own sounds ship as Ogg Opus: each one decodes through the game's mixer and plays.
TEST(MixerAudioContent, EveryShippedSoundDecodesAndPlays) {
    engine::Assets assets{ROOMESCAPE_CONTENT_DIR};
    sdl::StderrLog log{true};
    sdl::MixerAudio audio{log};
    audio.Reset(assets);
    ASSERT_TRUE(audio.HasDevice());
    int n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(ROOMESCAPE_CONTENT_DIR) / "audio")) {
        if (entry.path().extension() != ".opus") continue;
        const std::string rel = std::filesystem::relative(entry.path(), ROOMESCAPE_CONTENT_DIR).generic_string();
        // Looping keeps a very short sound from ending before the check, and volume 0 still counts
        // as playing. Stopping it afterwards frees the stream for the next long file.
        audio.Play(1, assets.Clip(rel), 0.0f, true);
        EXPECT_TRUE(audio.IsPlaying(1)) << rel;
        audio.Stop(1);
        ++n;
    }
    // Without this, an empty or misplaced audio folder would pass.
    EXPECT_GT(n, 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace

namespace {

TEST(MixerAudioOpenLater, ASoundBeforeTheLibraryLoadedStartsOnceItHasWithoutHoldingTheFrame) {
    sdltest::ContentFolder content{"audio-later"};
    content.WriteWav("audio/loop.wav");
    engine::Assets assets{content.Root()};
    sdl::StderrLog log{true};
    sdl::MixerAudio audio(log, sdl::MixerAudio::OpenLater::Yes);
    audio.Reset(assets);
    audio.LoadAhead();
    // Setting a volume and stopping a source must work with no device open, and must not open one.
    audio.SetVolume(1, 0.5f);
    audio.Stop(1);
    EXPECT_FALSE(audio.IsPlaying(1));
    EXPECT_FALSE(audio.HasDevice()) << "nothing has played yet";

    audio.Play(1, assets.Clip("audio/loop.wav"), 1.0f, true);
    // There is no channel to ask yet, so the answer has to come from the request being held. The
    // loop below then pumps until the device opens, for about 5 seconds at most.
    EXPECT_TRUE(audio.IsPlaying(1)) << "a loop asked for plays, held or not";
    for (int i = 0; i < 500 && !audio.HasDevice(); ++i) {
        SDL_Delay(10);
        audio.Pump();
    }
    ASSERT_TRUE(audio.HasDevice()) << "the dummy audio driver should open";
    EXPECT_GE(audio.ChannelOf(1), 0);
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
