// The title screen's new and continued games, the privacy policy by language, the return-to-
// title confirmation, and the ending screen's music, links and way back.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "game/screens/ending_screen.h"
#include "game/screens/outside_links.h"
#include "game/screens/title_screen.h"
#include "game/state/flag_manager.h"
#include "support/screen_scenes.h"

namespace {

using namespace testing_support;

// A run of objects without the enclosing brackets, to be placed in a scene by SceneWith. The
// button reaches the controller by the name in onClick, so renaming the object or the method
// breaks the tap.
const std::string kTitle = R"({"name": "Title", "components": [
        {"class": "MovesTitle", "fields": {"NetworkWindow": "Offline"}}]},
    {"name": "NewGame", "size": [300, 100], "button": {"onClick": ["Title:MovesTitle.NewScene"]}},
    {"name": "Offline", "size": [10, 10]})";

// One object carries both the music and the MoveEnd that controls it, so EndBGM points back to its
// own object.
const std::string kEnding = R"({"name": "End", "audio": {"clip": "audio/music/ending2.opus", "loop": true},
    "components": [{"class": "MoveEnd", "fields": {"NetworkWindow": "Offline", "EndBGM": "End"}}]},
    {"name": "Offline", "size": [10, 10]})";

// Small title, room and ending scenes in one world, so a test can follow a change from one to
// another. None is started here: each test picks its first scene, and may set the network,
// language or store before that.
struct Flow {
    ContentWorld w;
    Heard heard{w};
    Flow() {
        w.AddScene("title", SceneWith("title", kTitle));
        w.AddScene("room1", SceneWith("room1", R"({"name": "Back", "components": [
            {"class": "TitleDaiarogu", "fields": {"Title1": "Confirm"}}]},
            {"name": "Confirm", "pos": [6500, 0], "size": [1080, 1920]})"));
        w.AddScene("ending2", SceneWith("ending2", kEnding));
    }
    game::FlagManager& Flags() { return *game::FlagManager::Instance(); }
    game::MovesTitle* Title() { return w.Find("Title").GetComponent<game::MovesTitle>(); }
    int FlagsSet() {
        int n = 0;
        for (bool f : Flags().flags) n += f;
        return n;
    }
    // Frames until the scene is `name`, at most `seconds`.
    bool ReachScene(const std::string& name, float seconds) {
        // Counts 60 frames to a second: 1.9 s is 114 frames, and a further 0.3 s is 18 more. The
        // name is checked before each frame, so no frame runs once the scene is there. Tests call
        // this twice in a row to pin a fade between two limits.
        for (int i = 0; i < static_cast<int>(seconds * 60) && w.E().SceneName() != name; ++i) w.Frames(1);
        return w.E().SceneName() == name;
    }
};

TEST(MovesTitle, NewGameClearsEveryFlagChimesAndGoesOnce) {
    Flow f;
    f.w.Start("title");
    f.w.Frames(1);
    f.Flags().flags[149] = f.Flags().flags[30] = true;
    auto* newGame = f.w.Find("NewGame").GetComponent<engine::Button>();
    newGame->Click();
    // Checked before any frame runs, so the flags must be cleared within the click itself.
    EXPECT_EQ(f.FlagsSet(), 0);
    EXPECT_EQ(f.heard.Take(), Names{"se02"});
    // The second tap comes a frame later, by which time the controller must be gone while its
    // button still stands.
    f.w.Frames(1);
    newGame->Click();
    EXPECT_EQ(f.heard.Take(), Names{}) << "the controller is gone: a second tap does nothing";
    EXPECT_EQ(f.Title(), nullptr);
    EXPECT_FALSE(f.ReachScene("room1", 1.9f)) << "the room loads under full black, after 2 s";
    EXPECT_TRUE(f.ReachScene("room1", 0.3f));
}

TEST(MovesTitle, ContinueRestoresTheSaveOrStartsCleanOnAnEmptyStore) {
    for (bool saved : {false, true}) {
        Flow f;
        if (saved) {
            f.w.store.Set("flag000", 1);
            f.w.store.Set("flag147", 1);
            // A value other than 0 and 1, to show that reading does not depend on an exact 1.
            f.w.store.Set("flag255", 3);
            f.w.store.Set("flag010", 0);
        }
        f.w.Start("title");
        f.w.Frames(1);
        // Flag 42 has no key in the store, so just a reset can clear it; flag 10 has a stored 0 in
        // the saved case.
        f.Flags().flags[10] = f.Flags().flags[42] = true;  // left in memory from an ending
        f.Title()->LoadScene();
        EXPECT_EQ(f.heard.Take(), Names{"se02"});
        EXPECT_FALSE(f.Flags().flags[42]) << "reset before reading";
        EXPECT_FALSE(f.Flags().flags[10]);
        // While the title runs, flag 0 also follows the network, so it is read here before another
        // frame can pass.
        EXPECT_EQ(f.Flags().flags[0], saved) << "flag 0 comes back from the save too";
        EXPECT_EQ(f.Flags().flags[147], saved);
        EXPECT_EQ(f.Flags().flags[255], saved) << "any value but 0 reads as set";
        // The three are 0, 147 and 255; the key for flag 10 is there but holds 0.
        EXPECT_EQ(f.FlagsSet(), saved ? 3 : 0);
        EXPECT_TRUE(f.ReachScene("room1", 2.3f));
    }
}

TEST(MovesTitle, OfflineNoticeFollowsTheNetworkFromTheFirstFrame) {
    Flow f;
    f.w.device.network = false;
    f.w.Start("title");
    // Looked at between the start and the first frame: the notice stays hidden even though the
    // network is already off.
    EXPECT_FALSE(f.w.Find("Offline").ActiveSelf()) << "hidden at creation";
    f.w.Frames(1);
    EXPECT_TRUE(f.w.Find("Offline").ActiveSelf());
    // Flag 0 goes with the notice: on while offline, off again once the network is back.
    EXPECT_TRUE(f.Flags().flags[0]);
    f.w.device.network = true;
    f.w.Frames(1);
    EXPECT_FALSE(f.w.Find("Offline").ActiveSelf());
    EXPECT_FALSE(f.Flags().flags[0]);
}

TEST(MovesTitle, PrivacyPolicyPageByLanguage) {
    struct Case {
        engine::Language language;
        std::string_view page;
    } cases[] = {
        {engine::Language::Japanese, game::links::kPrivacyPolicyJapanese},
        {engine::Language::English, game::links::kPrivacyPolicyEnglish},
        {engine::Language::Korean, game::links::kPrivacyPolicyEnglish},
        {engine::Language::ChineseTraditional, game::links::kPrivacyPolicyEnglish},
    };
    for (const auto& c : cases) {
        Flow f;
        f.w.device.language = c.language;
        f.w.Start("title");
        f.Title()->PrivacyPolicyPUSH();
        // Stops the test if no page or more than one was opened, before the first is read.
        ASSERT_EQ(f.w.device.openedUrls.size(), 1u);
        EXPECT_EQ(f.w.device.openedUrls[0], c.page);
    }
    // The cases above compare with these same constants and would pass if the two pages were
    // swapped; the endings tell them apart.
    EXPECT_TRUE(game::links::kPrivacyPolicyJapanese.ends_with("privacypolicy-jp"));
    EXPECT_TRUE(game::links::kPrivacyPolicyEnglish.ends_with("privacypolicy-en"));
}

TEST(TitleDaiarogu, OpensAndPutsAwayAtOnceAndYesFadesToTheTitle) {
    Flow f;
    f.w.Start("room1");
    auto& confirm = *f.w.Find("Back").GetComponent<game::TitleDaiarogu>();
    confirm.TitleBotton();
    // The window is moved, not hidden: x is 0 on screen and 6500 when put away, the place it is
    // authored at. No frame runs between the call and the check, so the move is immediate.
    EXPECT_EQ(f.w.Find("Confirm").LocalPosition().x, 0);
    confirm.PushNoBot();
    EXPECT_EQ(f.w.Find("Confirm").LocalPosition().x, 6500);
    // A mark set in the room, to be found unchanged once the title is reached.
    f.Flags().flags[77] = true;
    confirm.PushYesBot();
    EXPECT_EQ(f.heard.Take(), Names{});
    EXPECT_FALSE(f.ReachScene("title", 1.9f));
    EXPECT_TRUE(f.ReachScene("title", 0.3f));
    EXPECT_TRUE(f.Flags().flags[77]) << "returning saves nothing and resets nothing";
}

TEST(MoveEnd, MusicFollowsTheSwitchFromTheRoom) {
    for (bool musicOff : {false, true}) {
        Flow f;
        f.w.Start("room1");
        // Set means music off. It is set in the room before the ending loads, so the ending has to
        // honour a flag carried over from another scene.
        f.Flags().flags[149] = musicOff;
        f.w.E().LoadScene("ending2");
        // Gives the scene change and the start of the music time to happen before listening.
        f.w.Frames(2);
        EXPECT_EQ(f.heard.Playing(), musicOff ? Names{} : Names{"ending2"});
    }
}

TEST(MoveEnd, LinksOpenEvenOfflineAndTheTitleButtonFadesSilently) {
    Flow f;
    f.w.device.network = false;
    f.w.Start("ending2");
    f.w.Frames(1);
    EXPECT_TRUE(f.w.Find("Offline").ActiveSelf());
    EXPECT_TRUE(f.Flags().flags[0]);
    auto& end = *f.w.Find("End").GetComponent<game::MoveEnd>();
    end.OnFollow();
    end.OnReview();
    end.GamesApp();
    // The pages must come in the order of the three calls, one for each, although the network is
    // off.
    EXPECT_EQ(f.w.device.openedUrls, (std::vector<std::string>{std::string(game::links::kTwitterMobile),
                                                                std::string(game::links::kStorePage),
                                                                std::string(game::links::kDeveloperPage)}));
    // Clears what the ending has played so far, so the silence checked next belongs to the title
    // button.
    f.heard.Take();
    // A copy, not a reference, so it keeps the values from before the button. The network stays
    // off to the end, so flag 0, which the title sets from it, is on both before and after.
    auto before = f.Flags().flags;
    end.OnTitle();
    EXPECT_EQ(f.heard.Take(), Names{});
    EXPECT_FALSE(f.ReachScene("title", 2.9f)) << "three seconds to black";
    EXPECT_TRUE(f.ReachScene("title", 0.3f));
    EXPECT_EQ(f.Flags().flags, before);
}

}  // namespace
