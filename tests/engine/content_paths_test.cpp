// Every path a scene names stays inside the content folder: a scene that tries to leave it is
// refused when it is checked, before anything is read from there.
#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

// Hands scene texts to the checker without starting a scene, and expects bad content to come back
// as a list of faults. Faults are matched by JSON pointer, by wording or by both, so a message
// must lead to the field that caused it where there is one. The cases cover paths that leave the
// content folder, includes that name a folder, and a number that cannot be read.
TEST(ContentPaths, PathsLeavingTheContentFolderAreRefusedAtLoad) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* why;
    } cases[] = {
        {R"({"scene": "t", "objects": [{"include": "../../../etc/passwd"}]})", "/objects/0/include", "an include climbing out"},
        {R"({"scene": "t", "objects": [{"include": "parts/../../x.json"}]})", "/objects/0/include", "a climb hidden in the middle"},
        {R"({"scene": "t", "objects": [{"include": "/etc/passwd"}]})", "/objects/0/include", "an absolute include"},
        {R"({"scene": "t", "objects": [{"name": "A", "image": {"picture": "/etc/passwd"}}]})", "/objects/0/image/picture", "an absolute picture"},
        {R"({"scene": "t", "objects": [{"name": "A", "image": {"picture": "art\\..\\..\\x.png"}}]})", "/objects/0/image/picture", "backslashes"},
        {R"({"scene": "t", "objects": [{"name": "A", "audio": {"clip": "../audio/se/se00.opus"}}]})", "/objects/0/audio/clip", "a sound clip"},
    };
    for (const auto& c : cases) {
        testing_support::TestWorld w;
        auto faults = w.Scenes().CheckText("t", c.json, "t.json");
        // Asserted rather than expected, because the lines below read faults[0].
        ASSERT_FALSE(faults.empty()) << c.why;
        EXPECT_EQ(faults[0].pointer, c.pointer) << c.why << ": " << faults[0].Line();
        EXPECT_NE(faults[0].expected.find("inside the"), std::string::npos) << c.why << ": " << faults[0].Line();
        EXPECT_FALSE(w.Scenes().IsReady("t")) << c.why;
    }
}

}  // namespace

namespace {

TEST(SceneText, AnIncludeOfAFolderIsAFaultNotACrash) {
    // The world needs the real content folder here, so that "parts" exists as a folder and the
    // fault is about its kind, not about a missing file.
    testing_support::TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
    for (const char* folder : {".", "parts", "parts/"}) {
        auto faults = w.Scenes().CheckText("t", std::string(R"({"scene": "t", "objects": [{"include": ")") + folder + R"("}]})", "t.json");
        ASSERT_EQ(faults.size(), 1u) << folder;
        EXPECT_EQ(faults[0].pointer, "/objects/0/include") << folder;
        EXPECT_EQ(faults[0].expected, "a scene file of at most 8 MB") << folder;
        EXPECT_NE(faults[0].found.find("a folder, not a file"), std::string::npos) << faults[0].Line();
    }
}

TEST(SceneText, ANumberNoDoubleCanHoldIsAFaultNotACrash) {
    testing_support::TestWorld w;
    // The largest double is about 1.8e308, so 1e400 is out of range. The fault concerns the text
    // as a whole and its line names no pointer.
    auto faults = w.Scenes().CheckText("t", R"({"scene": "t", "objects": [{"name": "A", "pos": [1e400, 0]}]})", "t.json");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].Line(), "t.json: expected valid JSON, found a number too large to read");
}

}  // namespace
