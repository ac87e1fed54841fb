// The title's save code panel: the save goes out as a code (shown and copied) and comes back in
// whole or not at all, in one store transaction, with one message for each outcome; a code whose
// flags no play reaches is refused, and a good one says what it holds and waits for a yes.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "game/screens/save_transfer.h"
#include "game/state/progress_store.h"
#include "game/state/save_code.h"
#include "support/screen_scenes.h"

namespace {

using namespace testing_support;

// Each name is both a field of SaveTransfer and an object under Panel. Confirm must stay last,
// because PanelObjects gives the last message the child that shows what a code holds.
const char* const kMessages[] = {"Exported", "NothingSaved", "NoClipboard", "NothingPasted", "Imported", "Refused", "NotSaved", "NotSavedKept", "Confirm"};

// The first item picked up in the room (slot 2's key, item 2.1) with the story and how-to read.
game::GameFlags FirstPickup() {
    game::GameFlags f{};
    // Flag 81 records that the key was picked up and flag 2 that it is in the bar. They belong
    // together: the refusal test below takes 81 away and expects the code to be turned down.
    f[2] = f[81] = f[147] = f[148] = true;
    return f;
}

std::string PanelObjects() {
    std::string fields = R"("Panel": "Panel", "Code": "Panel/Code", "Prompt": "Panel/Prompt", "Holds": "Panel/Confirm/Holds", "HoldsText": "{done}/{steps} {items}")";
    std::string children = R"({"name": "Code", "size": [800, 100], "text": {"text": ""}},
        {"name": "Prompt", "size": [10, 10], "text": {"text": "Paste your code"}})";
    for (const char* m : kMessages) {
        fields += std::string(R"(, ")") + m + R"(": "Panel/)" + m + "\"";
        children += std::string(R"(, {"name": ")") + m + R"(", "size": [800, 100], "text": {"text": ")" + m + "\"}}";
    }
    // Takes the closing brace off the last message, Confirm, so that the next line can add its
    // Holds child and close the object again.
    children.pop_back();
    children += R"(, "children": [{"name": "Holds", "size": [800, 100], "text": {"text": ""}}]})";
    return R"({"name": "Controller", "components": [{"class": "SaveTransfer", "fields": {)" + fields + R"(}}]},
        {"name": "Panel", "size": [1080, 1920], "children": [)" + children + "]}";
}

// The title scene with the panel in it. The constructor only registers the scene, so a test can
// fill the store first and then call Start, which opens the panel and discards the sounds made so
// far.
struct Panel {
    ContentWorld w;
    Heard heard{w};
    Panel() { w.AddScene("title", SceneWith("title", PanelObjects())); }
    void Start() {
        w.Start("title");
        w.Frames(1);
        Transfer().OpenSaveCode();
        w.Frames(1);
        heard.Take();
    }
    game::SaveTransfer& Transfer() { return *w.Find("Controller").GetComponent<game::SaveTransfer>(); }
    std::string Code() { return w.Find("Panel/Code").GetComponent<engine::Text>()->GetText(); }
    // The one message shown, or "" when none is.
    std::string Message() {
        // Messages shown together are joined with a plus, as in "Exported+Confirm", so a
        // comparison with a single name also fails when a second message was left on.
        std::string shown;
        for (const char* m : kMessages)
            if (w.Find(std::string("Panel/") + m).ActiveSelf()) shown += (shown.empty() ? "" : "+") + std::string(m);
        return shown;
    }
    void SaveFlags(std::initializer_list<int> set) {
        // Writes a complete save, zeros included. An empty list would therefore still make a save,
        // and a test that needs none must not call this at all.
        for (int i = 0; i < game::FlagManager::kCount; ++i) w.store.Set(game::FlagKey(i), 0);
        for (int i : set) w.store.Set(game::FlagKey(i), 1);
    }
    game::GameFlags Stored() {
        game::GameFlags f{};
        // A missing key reads as off, so an empty store and a save of zeros look alike here.
        for (int i = 0; i < game::FlagManager::kCount; ++i) f[static_cast<size_t>(i)] = w.store.Read(game::FlagKey(i)).value_or(0) != 0;
        return f;
    }
};

TEST(SaveTransfer, ExportShowsAndCopiesTheCodeOfTheStoredSave) {
    Panel p;
    p.SaveFlags({1, 78, 108, 147});
    p.Start();
    p.Transfer().ExportSave();
    EXPECT_EQ(p.Message(), "Exported");
    ASSERT_TRUE(p.w.device.clipboard);
    EXPECT_EQ(*p.w.device.clipboard, p.Code());
    const auto decoded = game::DecodeSaveCode(p.Code());
    ASSERT_TRUE(decoded.flags);
    EXPECT_EQ(*decoded.flags, p.Stored());
    // Guards the comparison above, which would also hold if the code and the store were both
    // empty.
    EXPECT_TRUE((*decoded.flags)[108]);
}

TEST(SaveTransfer, ExportWithoutASaveOrAClipboardSaysSo) {
    {
        Panel p;
        p.Start();
        // With nothing to export, the text the player had on the clipboard must survive.
        p.w.device.clipboard = "kept";
        p.Transfer().ExportSave();
        EXPECT_EQ(p.Message(), "NothingSaved");
        EXPECT_EQ(p.Code(), "");
        EXPECT_EQ(*p.w.device.clipboard, "kept");
    }
    {
        Panel p;
        p.SaveFlags({5});
        p.Start();
        // An empty optional stands for a device without a clipboard, which is different from one
        // holding empty text.
        p.w.device.clipboard.reset();
        p.Transfer().ExportSave();
        EXPECT_EQ(p.Message(), "NoClipboard");
        EXPECT_TRUE(game::DecodeSaveCode(p.Code()).flags) << "the code stays on screen to be written down";
    }
}

TEST(SaveTransfer, AGoodCodeSaysWhatItHoldsThenReplacesTheWholeSaveInOneWriteAndChimes) {
    Panel p;
    const game::GameFlags wanted = FirstPickup();
    p.SaveFlags({1, 3, 200});  // an older save on this device, wholly replaced
    p.Start();
    // The spaces and the line break imitate a careless copy, and the import has to ignore them.
    p.w.device.clipboard = "  " + game::EncodeSaveCode(wanted) + "\n";
    // Counted after the older save is in place, so the difference below covers the import alone.
    const int writes = p.w.store.WriteCount();
    p.Transfer().ImportSave();
    p.w.Frames(1);
    EXPECT_EQ(p.Message(), "Confirm");
    const std::string holds = p.w.Find("Panel/Confirm/Holds").GetComponent<engine::Text>()->GetText();
    // The text follows the template "{done}/{steps} {items}", so from its first space on it reads
    // " 1": only flag 2's key is in the bar. A brace left in the text would mean a placeholder was
    // not filled.
    EXPECT_EQ(holds.substr(holds.find(' ')), " 1") << "one item in the bar: " << holds;
    EXPECT_EQ(holds.find("{"), std::string::npos) << holds;
    EXPECT_EQ(p.w.store.WriteCount(), writes) << "nothing is written before the player says yes";
    p.Transfer().ReplaceSave();
    p.w.Frames(1);
    EXPECT_EQ(p.w.store.WriteCount(), writes + 1);
    // Equality over all flags also proves that 1, 3 and 200 of the older save are gone, not merged
    // with the new ones.
    EXPECT_EQ(p.Stored(), wanted);
    EXPECT_EQ(p.Message(), "Imported");
    EXPECT_EQ(p.heard.Take(), Names{"se00"});
}

TEST(SaveTransfer, NoToTheQuestionWritesNothing) {
    Panel p;
    p.SaveFlags({1, 3});
    p.Start();
    const auto before = p.Stored();
    const int writes = p.w.store.WriteCount();
    p.w.device.clipboard = game::EncodeSaveCode(game::GameFlags{});  // a new game's code: it would wipe the save
    p.Transfer().ImportSave();
    EXPECT_EQ(p.Message(), "Confirm");
    p.Transfer().KeepSave();
    p.Transfer().ReplaceSave();  // a late second tap on the hidden yes does nothing either
    p.w.Frames(1);
    EXPECT_EQ(p.Message(), "");
    EXPECT_EQ(p.w.store.WriteCount(), writes);
    EXPECT_EQ(p.Stored(), before);
}

// Each case changes FirstPickup, which the import accepts as it stands, so the change alone causes
// the refusal. The codes come from EncodeSaveCode and are well formed, which means the flags are
// judged and not just the spelling.
TEST(SaveTransfer, ACodeNoPlayReachesIsRefused) {
    struct Case {
        std::initializer_list<int> add, remove;
        const char* why;
    } cases[] = {
        {{27}, {}, "slot 7's spent flag: no handler sets it, and the game could not be finished"},
        {{200}, {}, "a flag the game never uses"},
        {{22}, {}, "slot 2's key both in the bar and spent"},
        {{12, 13}, {}, "two slots selected at once"},
        {{}, {81}, "a key in the bar that was never picked up"},
        {{1}, {}, "slot 1 held without what always comes before it"},
    };
    for (const auto& c : cases) {
        game::GameFlags flags = FirstPickup();
        for (int f : c.add) flags[static_cast<size_t>(f)] = true;
        for (int f : c.remove) flags[static_cast<size_t>(f)] = false;
        Panel p;
        p.SaveFlags({1, 3});
        p.Start();
        const auto before = p.Stored();
        p.w.device.clipboard = game::EncodeSaveCode(flags);
        p.Transfer().ImportSave();
        p.w.Frames(1);
        EXPECT_EQ(p.Message(), "Refused") << c.why;
        EXPECT_EQ(p.Stored(), before) << c.why;
    }
}

TEST(SaveTransfer, ABadCodeIsRefusedAndNothingIsWritten) {
    game::GameFlags some{};
    some[10] = true;
    std::string oneLetterWrong = game::EncodeSaveCode(some);
    // Swaps one character for one that is sure to differ: an A becomes B and anything else becomes
    // A. A single slip in copying must be noticed, not read as another save.
    oneLetterWrong[8] = oneLetterWrong[8] == 'A' ? 'B' : 'A';
    struct Case {
        std::optional<std::string> clipboard;
        const char* message;
    };
    // Empty text, blanks alone and a missing clipboard count as nothing pasted, while any other
    // text that is no code is refused. The run of 65536 letters shows that length alone causes no
    // other outcome.
    const Case cases[] = {
        {oneLetterWrong, "Refused"},
        {"flag000=1;flag001=1", "Refused"},
        {"RE1 ' OR 1=1 --", "Refused"},
        {std::string(1 << 16, 'Z'), "Refused"},
        {"", "NothingPasted"},
        {"  \n", "NothingPasted"},
        {std::nullopt, "NothingPasted"},
    };
    for (const auto& c : cases) {
        Panel p;
        p.SaveFlags({1, 3});
        p.Start();
        const auto before = p.Stored();
        const int writes = p.w.store.WriteCount();
        p.w.device.clipboard = c.clipboard;
        p.Transfer().ImportSave();
        p.w.Frames(1);
        EXPECT_EQ(p.Message(), c.message) << c.clipboard.value_or("(none)").substr(0, 40);
        EXPECT_EQ(p.w.store.WriteCount(), writes);
        EXPECT_EQ(p.Stored(), before);
        EXPECT_EQ(p.heard.Take(), Names{});
    }
}

// "Your previous save is kept" only where there was one.
TEST(SaveTransfer, ARefusedWriteKeepsThePreviousSaveAndSaysSoOnlyWhenThereIsOne) {
    struct Case {
        bool saved;
        const char* message;
    } cases[] = {{true, "NotSavedKept"}, {false, "NotSaved"}};
    for (const auto& c : cases) {
        Panel p;
        if (c.saved) p.SaveFlags({1, 3});
        p.Start();
        p.w.device.clipboard = game::EncodeSaveCode(FirstPickup());
        // Switched on only after the older save is stored, since that setup writes to the same
        // store. The import still reaches its question, and the failure appears when ReplaceSave
        // tries to write.
        p.w.store.FailWrites(true);
        p.Transfer().ImportSave();
        p.Transfer().ReplaceSave();
        p.w.Frames(1);
        EXPECT_EQ(p.Message(), c.message) << (c.saved ? "over a save" : "without one");
        EXPECT_EQ(p.Stored()[1] && p.Stored()[3], c.saved);
        // Flag 81 is in the new code but not in the older save, so finding it would mean the
        // refused write went through in part.
        EXPECT_FALSE(p.Stored()[81]);
        EXPECT_EQ(p.heard.Take(), Names{});
    }
}

TEST(SaveTransfer, ThePanelOpensClearAndCloses) {
    Panel p;
    p.SaveFlags({1});
    p.Start();
    EXPECT_TRUE(p.w.Find("Panel").ActiveSelf());
    p.Transfer().ExportSave();
    p.Transfer().CloseSaveCode();
    EXPECT_FALSE(p.w.Find("Panel").ActiveSelf());
    // Reopening clears the message and the code left by the export, and does so within the call,
    // as no frame runs before the checks.
    p.Transfer().OpenSaveCode();
    EXPECT_EQ(p.Message(), "");
    EXPECT_EQ(p.Code(), "");
}

}  // namespace
