// The letter fader and its two effects, measured on the label's real vertex list at 60 frames
// a second: the opacity of the letter fading in, how many quads are kept, spaces with and
// without IgnoreWhiteSpaces, the end, and a rebuild that allocates nothing once grown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/presentation/text_fader.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// A world with one label and a TextFader on it. The text is pasted into the JSON as it is, so it
// must already be escaped: the C++ literal "A\\nB" reaches the parser as \n and becomes a line
// break. The colour's last byte, 80 in hex, gives the label an opacity of its own of 128, which
// tells a finished letter from one still fading towards 255.
struct FaderWorld {
    TestWorld w;
    explicit FaderWorld(const std::string& text, bool ignoreSpaces = true) {
        w.AddScene("a", R"({"scene": "a", "objects": [{"name": "Label", "size": [1000, 200],
            "text": {"text": ")" + text + R"(", "color": "#20202080"},
            "components": [{"class": "TextFader", "fields": {"IgnoreWhiteSpaces": )" +
                                 (ignoreSpaces ? "true" : "false") + "}}]}]}");
        w.Start("a");
    }
    engine::Text& Label() { return *w.Find("Label").GetComponent<engine::Text>(); }
    game::TextFader& Fader() { return *w.Find("Label").GetComponent<game::TextFader>(); }
    // Each character is one quad of four vertices, and spaces and line breaks count as well.
    size_t Quads() { return Label().Vertices().size() / 4; }
    // Looks at the first vertex of the quad only. A quad that is not shown yet makes at() throw
    // instead of reading past the end.
    int Alpha(size_t quad) { return Label().Vertices().at(quad * 4).color.a; }
};

TEST(TextFader, EachLetterFadesInOverItsDurationThenTheNextStarts) {
    FaderWorld f("Hi");
    // 0.1 s at 60 frames a second: each frame adds a sixth of full opacity, truncated.
    const int expected[] = {42, 85, 127, 170, 212};
    // Frame n shows n * 42.5 cut to a whole number, so the third gives 127.5 and shows 127. The
    // single quad means the second letter is left out of the list, not drawn transparent.
    for (int frame = 0; frame < 5; ++frame) {
        f.w.Frames(1);
        ASSERT_EQ(f.Quads(), 1u) << "frame " << frame + 1;
        EXPECT_EQ(f.Alpha(0), expected[frame]) << "frame " << frame + 1;
    }
    f.w.Frames(1);
    EXPECT_EQ(f.Alpha(0), 255) << "the frame whose time reaches 0.1 s shows the letter whole";
    // The index moves on in the same frame that completes the letter, one frame before the next
    // letter gets a quad.
    EXPECT_EQ(f.Fader().currentLetterIndex, 1);
    f.w.Frames(1);
    ASSERT_EQ(f.Quads(), 2u);
    EXPECT_EQ(f.Alpha(1), 42) << "the next letter starts in the following frame, from zero";
    EXPECT_EQ(f.Alpha(0), 128) << "a finished letter shows the label's own colour again";
}

TEST(TextFader, SpacesAreSkippedWithinTheFrameOrTakeAFullDuration) {
    struct Case {
        bool ignore;
        int framesToB;  // frames until the quad of "B" starts to show
        const char* why;
    } cases[] = {
        {true, 7, "a space is shown at once, B starts right after A"},
        {false, 13, "without the switch the space takes six frames of its own"},
    };
    // "A" takes frames 1 to 6. With spaces ignored, "B" has its first step in frame 7; otherwise
    // the space fills frames 7 to 12 and "B" starts in frame 13. The third quad is "B", because
    // the space has one too.
    for (const auto& c : cases) {
        FaderWorld f("A B", c.ignore);
        f.w.Frames(c.framesToB - 1);
        EXPECT_LT(f.Quads(), 3u) << c.why;
        f.w.Frames(1);
        ASSERT_EQ(f.Quads(), 3u) << c.why;
        EXPECT_EQ(f.Alpha(2), 42) << c.why;
    }
}

TEST(TextFader, LineBreaksAlwaysTakeAFullDuration) {
    // IgnoreWhiteSpaces is on here, by the default of FaderWorld, so the line break is timed like
    // a letter even then. Frame 7 is its first frame and frame 13 the first of "B".
    FaderWorld f("A\\nB");
    f.w.Frames(7);
    EXPECT_EQ(f.Quads(), 2u);
    EXPECT_EQ(f.Fader().currentLetterIndex, 1);
    f.w.Frames(6);
    EXPECT_EQ(f.Quads(), 3u);
}

TEST(TextFader, AfterTheLastLetterItSwitchesOffAndTheWholeLabelShows) {
    FaderWorld f("Ok");
    // Two letters of six frames each; the fader switches itself off in the twelfth, and the frame
    // after it shows the label's own opacity.
    f.w.Frames(12);
    EXPECT_FALSE(f.Fader().enabled());
    f.w.Frames(1);
    EXPECT_EQ(f.Quads(), 2u);
    EXPECT_EQ(f.Alpha(0), 128);
    EXPECT_EQ(f.Alpha(1), 128);

    f.Fader().PerformAnimation();
    f.w.Frames(3);
    EXPECT_FALSE(f.Fader().enabled()) << "PerformAnimation resets, it does not switch a finished fader on";
    // Switching on is a separate step from PerformAnimation, so a caller that wants to replay a
    // finished text needs both the reset and this.
    f.Fader().SetEnabled(true);
    f.w.Frames(1);
    EXPECT_EQ(f.Quads(), 1u) << "enabled again, it starts over from the first letter";
}

TEST(TextFader, TrailingSpacesAndEmptyLabelsLeaveItWaiting) {
    FaderWorld trailing("A  ");
    // Far more than the six frames "A" needs. With the spaces skipped there is no further letter
    // to finish on, so the fader stays enabled; code that waits for it to switch off would go on
    // waiting.
    trailing.w.Frames(20);
    EXPECT_TRUE(trailing.Fader().enabled());
    EXPECT_EQ(trailing.Quads(), 1u) << "the limiter cuts the trailing spaces";

    FaderWorld empty("");
    empty.w.Frames(20);
    EXPECT_TRUE(empty.Fader().enabled());
    EXPECT_TRUE(empty.Label().Vertices().empty());
}

TEST(TextFader, SwitchedOffMidwayTheLabelShowsWholeAtItsOwnOpacity) {
    FaderWorld f("Hello");
    // Stops in the second frame of the second letter, so finished, half-faded and unseen letters
    // all have to return to 128.
    f.w.Frames(8);
    f.Fader().SetEnabled(false);
    f.w.Frames(1);
    ASSERT_EQ(f.Quads(), 5u);
    for (size_t q = 0; q < 5; ++q) EXPECT_EQ(f.Alpha(q), 128);
}

TEST(CharEffects, LimitAndAlphaRewriteTheQuadsAsTold) {
    TestWorld w;
    // No TextFader here: the test sets the limit and the alpha by hand, so each effect is seen
    // alone. The label names no colour and its letters are opaque.
    w.AddScene("a", R"({"scene": "a", "objects": [{"name": "Label", "size": [1000, 200], "text": {"text": "abc"},
        "components": [{"class": "CharLimiter"}, {"class": "CharFader"}]}]})");
    w.Start("a");
    auto& label = *w.Find("Label").GetComponent<engine::Text>();
    auto& limiter = *w.Find("Label").GetComponent<game::CharLimiter>();
    auto& fader = *w.Find("Label").GetComponent<game::CharFader>();
    w.Frames(1);
    EXPECT_EQ(label.Vertices().size(), 12u) << "-1 keeps every letter";

    limiter.SetNumberOfLetters(10);
    w.Frames(1);
    EXPECT_EQ(label.Vertices().size(), 12u) << "a limit past the end shows the whole label and nothing more";

    limiter.SetNumberOfLetters(2);
    // Letters are counted from 0, so this is the "b", held in vertices 4 to 7. It is the last
    // letter the limit of 2 leaves in the list.
    fader.SetCharAlpha(1, 7);
    w.Frames(1);
    ASSERT_EQ(label.Vertices().size(), 8u);
    for (size_t v = 4; v < 8; ++v) EXPECT_EQ(label.Vertices()[v].color.a, 7) << "alpha is replaced in all four vertices";
    EXPECT_EQ(label.Vertices()[0].color.a, 255);

    // Has to be checked before the fader is called again: the frame above left the label clean,
    // and SetCharAlpha marks it dirty.
    limiter.SetNumberOfLetters(2);
    EXPECT_FALSE(label.VerticesDirty()) << "setting the same limit asks for no rebuild";
    fader.SetCharAlpha(1, 7);
    EXPECT_TRUE(label.VerticesDirty()) << "the fader always asks";
}

TEST(CharEffects, RebuildsKeepTheVertexListOnceItHasGrown) {
    FaderWorld f("A longer line of letters for the fader");
    f.w.Frames(2);
    // Forces one more rebuild before the storage is noted, so that the baseline is taken after the
    // list has grown.
    f.Label().SetVerticesDirty();
    f.w.Frames(1);
    const auto* before = f.Label().Vertices().data();
    const size_t capacity = f.Label().Vertices().capacity();
    // Another 120 frames reveal about twenty more letters, so the list gets longer while its
    // address and capacity must stay the same. Storage sized only for the letters shown so far
    // would fail here.
    for (int i = 0; i < 120; ++i) f.w.Frames(1);
    EXPECT_EQ(f.Label().Vertices().data(), before) << "no new storage for the label's vertices";
    EXPECT_EQ(f.Label().Vertices().capacity(), capacity);
}

}  // namespace

// Calm motion: the whole text at once, in the first frame, and the fader ends as it ends after
// its last letter (so what waits on it runs in the same order, only sooner).
TEST(TextFader, CalmMotionShowsTheWholeTextAtOnce) {
    TestWorld w;
    // Written before the scene starts, so the setting is already in the store when AccessSettings
    // comes up.
    w.store.WriteAll(std::vector<engine::StoreEntry>{{"access_calm", 1}});
    w.AddScene("a", R"({"scene": "a", "objects": [{"name": "AccessSettings", "components": [{"class": "AccessSettings"}]},
        {"name": "Label", "size": [1000, 200], "text": {"text": "Hello there", "color": "#202020ff"},
         "components": [{"class": "TextFader"}]}]})");
    w.Start("a");
    w.Frames(1);
    auto& label = *w.Find("Label").GetComponent<engine::Text>();
    auto& fader = *w.Find("Label").GetComponent<game::TextFader>();
    w.Frames(1);  // the label's geometry follows in the draw after the fader let go
    EXPECT_FALSE(fader.enabled()) << "the fader is done in its first frame";
    // The space counts as a quad: 5 + 1 + 5 = 11. The label's own colour is opaque here, so 255 is
    // its normal look and not a fade caught at its end.
    ASSERT_EQ(label.Vertices().size() / 4, 11u) << "every letter shows";
    for (size_t q = 0; q < 11; ++q) EXPECT_EQ(label.Vertices()[q * 4].color.a, 255) << "letter " << q << " whole";
}
