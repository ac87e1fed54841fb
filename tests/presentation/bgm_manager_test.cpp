// Music by flag 149 at every scene start, the slider that shows the authored volume, the music
// window whose last move decides, and the scene's own sound triggers.
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "game/presentation/bgm_manager.h"
#include "game/state/flag_manager.h"
#include "support/screen_scenes.h"

namespace {

using namespace testing_support;

// A list of objects, not a whole scene: SceneWith wraps it under a scene name. The music source is
// authored at volume 0.6 and the slider at 0.1, different on purpose so that a test can tell which
// one wins. The window is parked at x -4500, out of view.
const std::string kMusicScene = R"(
    {"name": "Bgm", "components": [{"class": "BgmManager", "fields": {
        "BgmWindow": "BgmWindow", "AudioSource_BGM": "Bgm/Music", "slider3": "BgmWindow/Volume"}},
        {"class": "SEmizu", "fields": {"Taki_BGM": "Bgm/Water"}},
        {"class": "Se_go", "fields": {"noSE": 36}}, {"class": "Se_go2", "fields": {"noSE": 6}}],
     "children": [
        {"name": "Music", "audio": {"clip": "audio/music/room.opus", "volume": 0.6, "loop": true}},
        {"name": "Water", "audio": {"clip": "audio/music/water.opus", "loop": true}}]},
    {"name": "BgmWindow", "pos": [-4500, 0], "size": [1080, 1920], "children": [
        {"name": "Volume", "size": [640, 56], "slider": {"value": 0.1, "onValueChanged": ["Bgm:BgmManager.click_slider"]}}]})";

// A world with two scenes made from the same objects, started in the first. `heard` is built from
// `w` and so must be declared after it.
struct MusicWorld {
    ContentWorld w;
    Heard heard{w};
    explicit MusicWorld(bool musicOff = false) {
        w.AddScene("a", SceneWith("a", kMusicScene));
        w.AddScene("b", SceneWith("b", kMusicScene));
        w.Start("a");
        // The flag is set after the scene is loaded but before its first frame, since the manager
        // acts on it when it starts. Set any later, the music would already have begun.
        game::FlagManager::Instance()->flags[149] = musicOff;
        w.Frames(1);
    }
    // Looked up afresh on each call, because after a scene change the object of this name is a
    // different one.
    game::BgmManager& Bgm() { return *w.Find("Bgm").GetComponent<game::BgmManager>(); }
    engine::Slider& Slider() { return *w.Find("BgmWindow/Volume").GetComponent<engine::Slider>(); }
    bool Flag149() { return game::FlagManager::Instance()->flags[149]; }
};

TEST(BgmManager, StartPlaysOrStopsByTheMusicOffFlag) {
    MusicWorld on(false);
    EXPECT_EQ(on.heard.Take(), Names{"room"});
    EXPECT_EQ(on.heard.Playing(), Names{"room"});
    EXPECT_FALSE(on.Flag149());

    // Flag149 reads the static FlagManager instance and not a member of its world, so the checks
    // on the first world are finished before the second is built.
    MusicWorld off(true);
    EXPECT_EQ(off.heard.Take(), Names{});
    EXPECT_EQ(off.heard.Playing(), Names{});
    EXPECT_TRUE(off.Flag149()) << "stopping sets the flag again";
}

TEST(BgmManager, TheFlagNotTheObjectCarriesTheStateToTheNextScene) {
    MusicWorld m;
    m.Bgm().BgmStop();
    EXPECT_TRUE(m.Flag149());
    m.w.E().LoadScene("b");
    m.w.Frames(2);
    EXPECT_EQ(m.heard.Playing(), Names{});
    m.Bgm().BgmPlay();
    EXPECT_FALSE(m.Flag149());
    // Take also empties the record, so the next one shows only what the second BgmPlay started.
    m.heard.Take();
    m.Bgm().BgmPlay();
    EXPECT_EQ(m.heard.Take(), Names{"room"}) << "play starts over even while playing";
}

TEST(BgmManager, SliderShowsTheAuthoredVolumeAtEachStartAndDrivesTheSource) {
    MusicWorld m;
    EXPECT_FLOAT_EQ(m.Slider().Value(), 0.6f) << "the slider's own value gives way to the source's";
    // Moving the slider reaches the source through the scene's onValueChanged entry, which calls
    // click_slider. The volume is checked both on the component and in the audio back end.
    m.Slider().SetValue(0.25f);
    auto* music = m.w.Find("Bgm/Music").GetComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(music->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(m.w.audio.SourceVolume(music->SourceId()), 0.25f);

    m.w.E().LoadScene("b");
    m.w.Frames(2);
    EXPECT_FLOAT_EQ(m.Slider().Value(), 0.6f) << "nothing stores the volume between scenes";
}

TEST(BgmManager, MusicWindowSlidesAndTheLastRequestDecides) {
    MusicWorld m;
    // Drops the music's own start, so the list at the end holds only the window's sounds.
    m.heard.Take();
    auto& window = m.w.Find("BgmWindow");
    m.Bgm().OpenBgmWindow();
    // After 24 frames the window must be on its way, neither parked nor arrived; 30 more must
    // bring it exactly to the origin.
    m.w.Frames(24);
    float halfway = window.LocalPosition().x;
    EXPECT_GT(halfway, -4500);
    EXPECT_LT(halfway, 0);
    m.w.Frames(30);
    EXPECT_EQ(window.LocalPosition(), (engine::Vec3{0, 0, 0}));

    m.Bgm().CloseBgmWindow();
    m.w.Frames(24);  // still closing when asked to open
    // If the interrupted closing move kept running beside the new one, the window could end up
    // back at -4500.
    m.Bgm().OpenBgmWindow();
    m.w.Frames(60);
    EXPECT_EQ(window.LocalPosition(), (engine::Vec3{0, 0, 0}));
    // Three requests, open, close and open, give one sound each, the interrupted close included.
    EXPECT_EQ(m.heard.Take(), (Names{"se08", "se08", "se08"}));
}

TEST(SceneSoundTriggers, PlayTheirNumberAndSwitchTheSecondSource) {
    MusicWorld m;
    m.heard.Take();
    auto& bgm = m.w.Find("Bgm");
    // The numbers come from the scene's noSE fields: 36 is heard as "se36" and 6 as "se06".
    bgm.GetComponent<game::Se_go>()->Sego();
    bgm.GetComponent<game::Se_go2>()->Sego2();
    EXPECT_EQ(m.heard.Take(), (Names{"se36", "se06"}));

    auto* water = bgm.GetComponent<game::SEmizu>();
    water->BgmPlay();
    EXPECT_EQ(m.heard.Playing(), (Names{"room", "water"}));
    // Stopping the music sets flag 149 while the water is playing, and the water must go on until
    // its own component stops it.
    m.Bgm().BgmStop();
    EXPECT_EQ(m.heard.Playing(), Names{"water"}) << "flag 149 does not govern the second source";
    water->BgmStop();
    EXPECT_EQ(m.heard.Playing(), Names{});
}

}  // namespace
