// Sound through SDL_mixer on the dummy audio driver: channels, volumes, loops, and clips that
// do not decode.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assets.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/stderr_log.h"
#include "sdl_test_files.h"

namespace {

// Members are built in declaration order and torn down in reverse. content_ must come before
// assets_, which takes its root folder, and log_ before audio_, which is handed the log and so is
// destroyed ahead of it.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        content_.WriteWav("audio/loop.wav");
        content_.WriteWav("audio/other.wav");
        content_.Write("audio/broken.wav", "RIFF but not really a wave file");
        audio_.Reset(assets_);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to check
        // channels without a device.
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
    // Passing -1 to Mix_Volume reads a channel's volume without changing it. SDL_mixer's scale
    // ends at 128, so 0.5 reads back as 64, and the 0.25 set next as 32.
    EXPECT_EQ(Mix_Volume(a, -1), MIX_MAX_VOLUME / 2);
    audio_.SetVolume(1, 0.25f);
    EXPECT_EQ(Mix_Volume(a, -1), 32);
    EXPECT_EQ(Mix_Volume(b, -1), MIX_MAX_VOLUME) << "the other source keeps its volume";

    // A burst of one-shots mixes on the shared pool and takes no source's channel.
    for (int i = 0; i < sdl::MixerAudio::kOneShotChannels + 4; ++i) audio_.PlayOneShot(other, 0.1f);
    EXPECT_TRUE(audio_.IsPlaying(1));
    EXPECT_TRUE(audio_.IsPlaying(2));
    // The burst holds four more one-shots than the shared pool has channels. IsPlaying alone could
    // miss a one-shot that took over channel a, but its 0.1 volume would show here in place of 32.
    EXPECT_EQ(Mix_Volume(a, -1), 32);

    audio_.Stop(1);
    EXPECT_FALSE(audio_.IsPlaying(1));
    EXPECT_TRUE(audio_.IsPlaying(2));
    audio_.Play(1, loop, 1.0f, true);
    EXPECT_TRUE(audio_.IsPlaying(1)) << "plays again from the start";
    EXPECT_EQ(audio_.ChannelOf(1), a);
    // One entry is expected for each playing source, with loop first although source 1 was the
    // last to start, so the list does not follow starting order.
    EXPECT_EQ(audio_.PlayingClips(), (std::vector<engine::AudioClipId>{loop, other}));
}

// Each channel is noted straight after its Play. Sorting puts equal numbers side by side, which
// lets adjacent_find spot any duplicate. The last loop then checks that no earlier source lost its
// sound while later ones were given channels.
TEST_F(MixerAudioTest, ManySourcesEachStillGetAChannel) {
    auto loop = assets_.Clip("audio/loop.wav");
    std::vector<int> channels;
    for (int source = 1; source <= 40; ++source) {
        audio_.Play(source, loop, 1.0f, true);
        channels.push_back(audio_.ChannelOf(source));
    }
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end()) << "two sources share a channel";
    for (int source = 1; source <= 40; ++source) EXPECT_TRUE(audio_.IsPlaying(source)) << source;
}

// The same clip is tried three times, as a one-shot and twice on source 3, and one log line is
// expected for all of them. The failure must therefore be remembered per clip, whichever call met
// it first.
TEST_F(MixerAudioTest, UndecodableClipIsReportedOnceWithItsPathAndStaysSilent) {
    auto broken = assets_.Clip("audio/broken.wav"), loop = assets_.Clip("audio/loop.wav");
    audio_.PlayOneShot(broken, 1);
    audio_.Play(3, broken, 1, false);
    audio_.Play(3, broken, 1, false);
    audio_.Play(4, loop, 1, true);
    const std::string path = content_.Path("audio/broken.wav").string();
    // Only lines holding the full path are counted, so a report that left the path out would fail
    // the test as well.
    auto mentions = std::count_if(log_.Lines().begin(), log_.Lines().end(),
                                  [&](const std::string& l) { return l.find(path) != std::string::npos; });
    EXPECT_EQ(mentions, 1);
    EXPECT_FALSE(audio_.IsPlaying(3));
    EXPECT_TRUE(audio_.IsPlaying(4)) << "other clips still play";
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
        // Clips are named relative to the content folder with forward slashes, the same form as
        // "audio/loop.wav" above.
        const std::string rel = std::filesystem::relative(entry.path(), ROOMESCAPE_CONTENT_DIR).generic_string();
        // Volume 0 keeps the run silent while the source still counts as playing. Looping matters
        // too: a very short sound might otherwise end before the check on the next line.
        audio.Play(1, assets.Clip(rel), 0.0f, true);
        EXPECT_TRUE(audio.IsPlaying(1)) << rel;
        audio.Stop(1);
        ++n;
    }
    // Without this, a folder holding no .opus files would pass with nothing tested.
    EXPECT_GT(n, 0);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace

namespace {

TEST(MixerAudioOpenLater, TheDeviceOpensWithTheFirstSoundAndNotBefore) {
    sdltest::ContentFolder content{"audio-later"};
    content.WriteWav("audio/loop.wav");
    engine::Assets assets{content.Root()};
    sdl::StderrLog log{true};
    sdl::MixerAudio audio(log, sdl::MixerAudio::OpenLater::Yes);
    audio.Reset(assets);
    // None of the calls from here to IsPlaying may open the device, even though they load ahead or
    // name a source that has never played.
    audio.LoadAhead();
    audio.SetVolume(1, 0.5f);
    audio.Stop(1);
    EXPECT_FALSE(audio.IsPlaying(1));
    EXPECT_FALSE(audio.HasDevice()) << "nothing has played yet";

    audio.Play(1, assets.Clip("audio/loop.wav"), 1.0f, true);
    ASSERT_TRUE(audio.HasDevice()) << "the dummy audio driver should open";
    EXPECT_GE(audio.ChannelOf(1), 0);
    EXPECT_TRUE(audio.IsPlaying(1));
    // This also covers the earlier SetVolume and Stop on a source that was not playing: neither
    // may log anything.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
