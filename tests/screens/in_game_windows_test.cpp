// The room's windows: where each rests and goes, the flag, sound and notice of each operation
// in their order, the windows that open by themselves, the save, the links, the network check
// and the quit dialog.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/in_game_windows.h"
#include "game/screens/outside_links.h"
#include "game/state/flag_manager.h"
#include "game/state/progress_store.h"
#include "support/screen_scenes.h"

namespace {

using namespace testing_support;

// Gives one scene object as JSON text, with y fixed at 0 and no comma after it, so whoever joins
// several must add the commas.
std::string Window(const char* name, int x) {
    return std::string(R"({"name": ")") + name + R"(", "pos": [)" + std::to_string(x) + R"(, 0], "size": [1080, 1920]})";
}

// A comma-separated run of objects without enclosing brackets. The component fields name objects
// by path, so renaming or moving one here means changing its field too. Each window rests at its
// own x, thousands of units from 0, so a position tells which window moved and whether it is open.
// Saved and NotSaved are children of Menu but are switched on and off by themselves.
const std::string kRoom = R"({"name": "Windows", "components": [
        {"class": "MovesWindow", "fields": {"storywindow": "Story", "Howto": "Howto", "Menuwindow": "Menu",
            "SNSwindow": "SNS", "HINTwindow": "Hint", "TITLEBACKWINDOW": "TitleBack",
            "seikou": "Menu/Saved", "NotSaved": "Menu/NotSaved", "NetworkWindow": "Offline"}},
        {"class": "Daiarogu", "fields": {"End1": "Quit"}}]},
    )" + Window("Story", -7500) + ", " + Window("Howto", -3000) + ", " +
    R"({"name": "Menu", "pos": [3000, 0], "size": [1080, 1920], "children": [{"name": "Saved", "size": [10, 10]},
        {"name": "NotSaved", "children": [{"name": "Heading"}, {"name": "Full"}, {"name": "NotAllowed"}, {"name": "OtherCopy"},
            {"name": "Failed"}]}]}, )" +
    Window("SNS", -6500) + ", " + Window("Hint", -9000) + ", " + Window("TitleBack", 6500) + ", " + Window("Quit", 4500) +
    R"(, {"name": "Offline", "size": [10, 10]})";

// A running room for one test. The world must stay declared before the sound recorder, because
// members are built in that order and the recorder is built from the world.
struct Room {
    ContentWorld w;
    Heard heard{w};
    // Flags as a continued game would bring them, set before the room's first frame.
    explicit Room(std::initializer_list<int> setFlags = {}) {
        w.AddScene("room1", SceneWith("room1", kRoom));
        w.Start("room1");
        for (int n : setFlags) game::FlagManager::Instance()->flags[static_cast<size_t>(n)] = true;
        // The story and how-to windows decide in this frame whether to open, so flags set any
        // later would not keep them closed.
        w.Frames(1);
    }
    game::MovesWindow& Windows() { return *w.Find("Windows").GetComponent<game::MovesWindow>(); }
    float X(const char* path) { return w.Find(path).LocalPosition().x; }
    bool Flag(int n) { return game::FlagManager::Instance()->flags[static_cast<size_t>(n)]; }
    // Reads the object's own switch, not its parent's or the window's position, so a notice can
    // count as active while the menu rests off screen.
    bool Active(const char* path) { return w.Find(path).ActiveSelf(); }
};

TEST(MovesWindow, ANewGameShowsStoryAndHowtoAtOnceAndSilently) {
    Room r;
    EXPECT_EQ(r.X("Story"), 0);
    EXPECT_EQ(r.X("Howto"), 0);
    // The windows that open by themselves make no sound, unlike the same how-to window opened
    // through OpenHowtoplay, which plays se08.
    EXPECT_EQ(r.heard.Take(), Names{});
    EXPECT_FALSE(r.Active("Menu/Saved"));
    EXPECT_FALSE(r.Active("Offline"));
    for (const char* closed : {"Menu", "SNS", "Hint", "TitleBack"}) EXPECT_NE(r.X(closed), 0) << closed;
}

// Flag 147 keeps the story closed and 148 the how-to, the same flags CloseStory and CloseHowtoplay
// set. With only 147 set the how-to still opens, which shows that the two are judged separately.
TEST(MovesWindow, WindowsClosedOnceStayClosedAtTheNextStart) {
    Room story({147});
    EXPECT_EQ(story.X("Story"), -7500);
    EXPECT_EQ(story.X("Howto"), 0);
    Room both({147, 148});
    EXPECT_EQ(both.X("Story"), -7500);
    EXPECT_EQ(both.X("Howto"), -3000);
}

TEST(MovesWindow, EachOperationSetsItsFlagPlaysEightAndMovesItsWindow) {
    struct Case {
        void (game::MovesWindow::*op)();
        const char* window;
        float target;
        bool atOnce;
        int flag;  // set by the operation, or -1
        bool hidesNotice;
    } cases[] = {
        {&game::MovesWindow::OpenHowtoplay, "Howto", 0, false, -1, false},
        {&game::MovesWindow::CloseHowtoplay, "Howto", -3000, false, 148, false},
        {&game::MovesWindow::CloseStory, "Story", -7500, true, 147, false},
        {&game::MovesWindow::MenuOpen, "Menu", 0, false, -1, false},
        {&game::MovesWindow::MenuClose, "Menu", 3000, false, -1, true},
        {&game::MovesWindow::SNSOpen, "SNS", 0, false, -1, false},
        {&game::MovesWindow::SNSClose, "SNS", -6500, false, -1, true},
        {&game::MovesWindow::HintOpen, "Hint", 0, false, -1, false},
        {&game::MovesWindow::HintClose, "Hint", -9000, false, -1, false},
        {&game::MovesWindow::TitleBackOpen, "TitleBack", 0, true, -1, false},
        {&game::MovesWindow::TitleBackClose, "TitleBack", 6500, true, -1, false},
    };
    for (const auto& c : cases) {
        // Start each window away from its target, so the move shows.
        Room r;
        // A window whose target is 0 starts at 1234 and the others start at 0. HintClose, for
        // example, has to travel from 0 to -9000.
        r.w.Find(c.window).SetLocalPosition({c.target == 0 ? 1234.0f : 0.0f, 0, 0});
        // The notice is forced on because a new room hides it. Only then can the check below tell
        // the operations that put it away, MenuClose and SNSClose, from those that leave it alone.
        r.w.Find("Menu/Saved").SetActive(true);
        (r.Windows().*c.op)();
        // Checked before a frame runs, so the sound has to come from the call itself, once and
        // with no other.
        EXPECT_EQ(r.heard.Take(), Names{"se08"}) << c.window << " to " << c.target;
        // The -1 of operations without a flag must be skipped, since cast to size_t it would index
        // far outside the flags.
        if (c.flag >= 0) {
            EXPECT_TRUE(r.Flag(c.flag)) << c.window;
        }
        EXPECT_EQ(r.Active("Menu/Saved"), !c.hidesNotice) << c.window << " to " << c.target;
        r.w.Frames(1);
        if (c.atOnce) {
            EXPECT_EQ(r.X(c.window), c.target) << c.window << " moves at once";
        } else {
            EXPECT_NE(r.X(c.window), c.target) << c.window << " slides";
            // At 60 frames a second 48 frames are 0.8 s. With the frame already run that makes 49,
            // so the slide has one frame to spare.
            r.w.Frames(48);
            EXPECT_EQ(r.X(c.window), c.target) << c.window << " arrives in 0.8 s";
        }
        EXPECT_EQ(r.w.Find(c.window).LocalPosition().y, 0);
    }
}

// The close is interrupted after 20 of its 48 frames. The last 60 frames are long enough for the
// rest of that slide to finish too, so a close still running beside the new opening would pull the
// menu away from 0.
TEST(MovesWindow, OpeningTheMenuWhileItClosesEndsOpen) {
    Room r;
    r.Windows().MenuOpen();
    r.w.Frames(60);
    r.Windows().MenuClose();
    r.w.Frames(20);
    r.Windows().MenuOpen();
    r.w.Frames(60);
    EXPECT_EQ(r.X("Menu"), 0);
    r.Windows().CloseHowtoplay();
    r.w.Frames(60);
    r.Windows().CloseHowtoplay();
    r.w.Frames(60);
    EXPECT_TRUE(r.Flag(148)) << "closing again leaves the flag set";
    EXPECT_EQ(r.X("Howto"), -3000);
}

TEST(MovesWindow, SaveWritesEveryFlagThenChimesAndShowsTheNotice) {
    Room r;
    game::FlagManager::Instance()->flags[5] = true;
    r.Windows().Save();
    EXPECT_EQ(r.w.store.Read("flag005"), 1);
    // Flags that are off are written as 0 rather than left out, so a save also overwrites a 1 left
    // by an earlier one.
    EXPECT_EQ(r.w.store.Read("flag255"), 0);
    EXPECT_EQ(r.heard.Take(), Names{"se00"});
    EXPECT_TRUE(r.Active("Menu/Saved"));
    r.w.Frames(300);
    EXPECT_TRUE(r.Active("Menu/Saved")) << "the notice stays until the menu or the links close";
}

// "Not saved" with the store's reason where "Saved" would be; a later save that works puts it away.
TEST(MovesWindow, ARefusedSaveSaysNotSavedAndWhyWithoutTheChime) {
    const char* reasons[] = {"Full", "NotAllowed", "OtherCopy", "Failed"};
    // Matched to the reasons by position: entry i here must make the line named by entry i above
    // appear. Keep both arrays in the same order, and the loop's count of 4 with them.
    const engine::SaveFailure failures[] = {engine::SaveFailure::Full, engine::SaveFailure::NotAllowed,
                                            engine::SaveFailure::OtherCopy, engine::SaveFailure::Failed};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(reasons[i]);
        Room r;
        EXPECT_FALSE(r.Active("Menu/NotSaved")) << "hidden until a save fails";
        r.w.store.FailWrites(true, failures[i]);
        r.Windows().Save();
        EXPECT_EQ(r.heard.Take(), Names{});
        EXPECT_FALSE(r.Active("Menu/Saved"));
        EXPECT_TRUE(r.Active("Menu/NotSaved"));
        EXPECT_TRUE(r.Active("Menu/NotSaved/Heading"));
        // Exactly one reason may show. Comparing the pointers is enough because both come from the
        // same array.
        for (const char* other : reasons)
            EXPECT_EQ(r.Active((std::string("Menu/NotSaved/") + other).c_str()), other == reasons[i]) << other;
        // Not even the first flag reached the store, so a refused save leaves nothing behind that
        // could pass for a save.
        EXPECT_EQ(r.w.store.Read("flag000"), std::nullopt);
        ASSERT_FALSE(r.w.LogLines().empty());

        r.w.store.FailWrites(false);
        r.Windows().Save();
        EXPECT_TRUE(r.Active("Menu/Saved"));
        EXPECT_FALSE(r.Active("Menu/NotSaved")) << "the saved notice replaces it";
        r.Windows().MenuClose();
        EXPECT_FALSE(r.Active("Menu/Saved"));
    }
}

// A full disk after an earlier save: one log line, no chime, no notice, and the earlier save is
// what Continue will load.
TEST(MovesWindow, ARefusedSaveSaysSoOnceAndKeepsThePreviousSave) {
    Room r({1, 78});
    r.Windows().Save();
    ASSERT_EQ(r.w.store.Read("flag078"), 1);
    // Taking the sounds empties the record. This and hiding the notice clear the traces of the
    // good save, so what is checked below belongs to the refused one.
    r.heard.Take();
    r.w.Find("Menu/Saved").SetActive(false);

    r.w.store.FailWrites(true);
    // The flags in memory now differ from the save in both directions, 78 cleared and 90 set, so a
    // partly written save would show whichever way it leaked.
    game::FlagManager::Instance()->flags[78] = false;
    game::FlagManager::Instance()->flags[90] = true;
    const size_t linesBefore = r.w.LogLines().size();
    r.Windows().Save();
    EXPECT_EQ(r.heard.Take(), Names{});
    EXPECT_FALSE(r.Active("Menu/Saved"));
    ASSERT_EQ(r.w.LogLines().size(), linesBefore + 1) << "one line for one refused save";
    EXPECT_NE(r.w.LogLines().back().find("save failed"), std::string::npos) << r.w.LogLines().back();

    // Clearing memory before loading imitates a restart: flag 78 can only come back from the
    // store.
    game::FlagManager::Instance()->ResetFlags();
    game::LoadGameFlags();
    EXPECT_TRUE(r.Flag(78)) << "the previous save is still the one that loads";
    EXPECT_TRUE(r.Flag(1));
    EXPECT_FALSE(r.Flag(90));
}

// Flag 0 follows the connection together with the Offline notice. Both change within one frame in
// either direction, so the check has to run every frame and not just at the start.
TEST(MovesWindow, NetworkLostAndRegainedInTheNextFrame) {
    Room r;
    r.w.device.network = false;
    r.w.Frames(1);
    EXPECT_TRUE(r.Active("Offline"));
    EXPECT_TRUE(r.Flag(0));
    r.w.device.network = true;
    r.w.Frames(1);
    EXPECT_FALSE(r.Active("Offline"));
    EXPECT_FALSE(r.Flag(0));
}

TEST(MovesWindow, LinksOpenTheirAddressAndNothingElse) {
    struct Case {
        void (game::MovesWindow::*op)();
        std::string_view address;
    } cases[] = {
        {&game::MovesWindow::OnBBSgoto, game::links::kDiscussionThread},
        {&game::MovesWindow::FollowTwitter, game::links::kTwitterMobile},
        {&game::MovesWindow::FollowFacebook, game::links::kFacebookMobile},
        {&game::MovesWindow::FollowYouTube, game::links::kYouTubeChannel},
        {&game::MovesWindow::GamesApp, game::links::kDeveloperPage},
        {&game::MovesWindow::HintYoutube, game::links::kHintVideo},
    };
    // One room serves all the links, so the opened addresses pile up and the final count of 6
    // proves that each operation opened exactly one.
    Room r;
    for (const auto& c : cases) {
        (r.Windows().*c.op)();
        ASSERT_FALSE(r.w.device.openedUrls.empty());
        EXPECT_EQ(r.w.device.openedUrls.back(), c.address);
    }
    EXPECT_EQ(r.w.device.openedUrls.size(), 6u);
    EXPECT_EQ(r.heard.Take(), Names{});
    EXPECT_NE(game::links::kYouTubeChannel.find("sub_confirmation=1"), std::string_view::npos);
}

TEST(Daiarogu, TheBackKeyOpensTheQuitDialogOnAPhoneOnly) {
    for (bool phone : {false, true}) {
        Room r;
        r.w.device.phone = phone;
        // The key is queued before the frame that handles it. Without a phone the dialog stays at
        // its resting 4500.
        r.w.E().QueueKey(engine::Key::Escape);
        r.w.Frames(1);
        EXPECT_EQ(r.X("Quit"), phone ? 0 : 4500) << "phone: " << phone;
        // The back key opens but does not toggle: pressing it again must not close the dialog or
        // quit.
        r.w.E().QueueKey(engine::Key::Escape);
        r.w.Frames(1);
        EXPECT_EQ(r.X("Quit"), phone ? 0 : 4500) << "a second press leaves it as it is";
        EXPECT_EQ(r.heard.Take(), Names{});
    }
}

TEST(Daiarogu, NoPutsTheDialogAwayAndYesQuits) {
    Room r;
    r.w.Find("Quit").SetLocalPosition({0, 0, 0});
    auto& dialog = *r.w.Find("Windows").GetComponent<game::Daiarogu>();
    // No is tested first because the quit request, once made by Yes, would hide a wrong one made
    // by No. The dialog jumps to 4500 within the call, with no slide.
    dialog.PushNo();
    EXPECT_EQ(r.X("Quit"), 4500);
    EXPECT_FALSE(r.w.device.quitRequested);
    dialog.PushYes();
    EXPECT_TRUE(r.w.device.quitRequested);
}

}  // namespace
