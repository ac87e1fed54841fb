// The managers exist once: later copies remove themselves, Instance() finds the live one in any
// loaded scene and never creates one.
#include <gtest/gtest.h>

#include "engine/class_info.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/fade_manager.h"
#include "game/state/flag_manager.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Stands beside a duplicate FadeManager to show that the object and its other parts stay.
struct Counter : engine::Component {
    static void Describe(engine::ClassInfo<Counter>&) {}
    // Counts Update calls, so a value above 0 proves that the component still runs.
    int updates = 0;
    void Update() override { ++updates; }
};

// Handed to TestWorld, which calls it after registering the game's classes and before any scene is
// added, so scene text may name "Counter".
void Extra(engine::ClassRegistry& r) { r.Register<Counter>("Counter"); }

// No Counter here: in the FadeManager test, a "Fade" object that has one must have come from the
// second scene.
const char* kFirst = R"({"scene": "first", "objects": [
    {"name": "Flags", "components": [{"class": "FlagManager"}]},
    {"name": "Consent", "components": [{"class": "GdManager"}]},
    {"name": "Fade", "components": [{"class": "FadeManager"}]}
]})";

// Brings its own copies of every manager, as every scene does.
const char* kSecond = R"({"scene": "second", "objects": [
    {"name": "Flags", "components": [{"class": "FlagManager"}]},
    {"name": "Consent", "components": [{"class": "GdManager"}]},
    {"name": "Fade", "components": [{"class": "FadeManager"}, {"class": "Counter"}]}
]})";

const char* kEmpty = R"({"scene": "empty", "objects": [{"name": "Nothing"}]})";

TEST(Singleton, LaterManagersRemoveThemselvesAndTheFlagsCarryOver) {
    TestWorld w(Extra);
    w.AddScene("first", kFirst);
    w.AddScene("second", kSecond);
    w.Start("first");
    auto* flags = game::FlagManager::Instance();
    ASSERT_NE(flags, nullptr);
    // Set only on the first scene's managers. If the second scene's copies took over, these values
    // would be lost.
    flags->flags[5] = true;
    game::GdManager::Instance()->flags[1] = true;

    w.E().LoadScene("second");
    // Gives the scene change and the duplicates' removal time to finish before the objects are
    // counted.
    w.Frames(2);

    EXPECT_EQ(game::FlagManager::Instance(), flags);
    EXPECT_TRUE(game::FlagManager::Instance()->flags[5]);
    EXPECT_TRUE(game::GdManager::Instance()->flags[1]);
    // The first scene's object outlives the change and has the same name, so a duplicate left
    // behind would make this 2.
    int flagObjects = 0;
    for (const auto& root : w.E().Roots())
        if (root->Name() == "Flags") ++flagObjects;
    EXPECT_EQ(flagObjects, 1) << "the second scene's FlagManager goes with its whole object";
}

TEST(Singleton, DuplicateFadeManagerLosesOnlyThatComponent) {
    TestWorld w(Extra);
    w.AddScene("first", kFirst);
    w.AddScene("second", kSecond);
    w.Start("first");
    auto* fade = game::FadeManager::Instance();
    w.E().LoadScene("second");
    w.Frames(3);

    EXPECT_EQ(game::FadeManager::Instance(), fade);
    engine::GameObject* newFade = nullptr;
    // The surviving manager's object is called "Fade" as well, so the name alone does not tell
    // them apart; the Counter does.
    for (const auto& root : w.E().Roots())
        if (root->Name() == "Fade" && root->GetComponent<Counter>()) newFade = root.get();
    ASSERT_NE(newFade, nullptr) << "the object of the duplicate stays";
    EXPECT_EQ(newFade->GetComponent<game::FadeManager>(), nullptr);
    EXPECT_GT(newFade->GetComponent<Counter>()->updates, 0) << "its other components keep working";
}

TEST(Singleton, DuplicateAudioManagerLosesOnlyThatComponent) {
    TestWorld w(Extra);
    const char* scene = R"({"scene": "%s", "objects": [
        {"name": "Sound", "audio": {}, "components": [{"class": "AudioManager", "fields": {"AudioSource_SE": "Sound"}},
                                                     {"class": "Counter"}]}]})";
    // Both scenes come from one template and differ only in the name put in for %s, so here both
    // "Sound" objects carry a Counter.
    char first[512], second[512];
    std::snprintf(first, sizeof first, scene, "first");
    std::snprintf(second, sizeof second, scene, "second");
    w.AddScene("first", first);
    w.AddScene("second", second);
    w.Start("first");
    auto* audio = game::AudioManager::Instance();
    w.E().LoadScene("second");
    w.Frames(3);

    EXPECT_EQ(game::AudioManager::Instance(), audio);
    int withCounter = 0;
    for (const auto& root : w.E().Roots())
        if (root->Name() == "Sound" && root->GetComponent<Counter>()) {
            ++withCounter;
            // With a Counter on both objects, the duplicate's is known by not holding the
            // surviving AudioManager. It must then hold none at all.
            if (root->GetComponent<game::AudioManager>() != audio) {
                EXPECT_EQ(root->GetComponent<game::AudioManager>(), nullptr);
                EXPECT_GT(root->GetComponent<Counter>()->updates, 0);
            }
        }
    // One object from each scene. Removing the duplicate's whole object would leave 1, and the
    // checks inside the loop would then be skipped unnoticed.
    EXPECT_EQ(withCounter, 2) << "the duplicate's object stays, with its other components";
}

TEST(Singleton, InstanceAfterDestructionFindsTheNewScenesOne) {
    // Counter-like managers that do not survive: a plain FlagManager in a scene, found, then
    // gone with its scene; the lookup must search again rather than answer with the dead one.
    TestWorld w;
    w.AddScene("a", R"({"scene": "a", "objects": [{"name": "M", "components": [{"class": "FlagManager"}]}]})");
    w.Start("a");
    auto* first = game::FlagManager::Instance();
    ASSERT_NE(first, nullptr);
    first->gameObject().Destroy();
    // The frame lets the destruction take place. After it, `first` dangles and must not be used,
    // not even to compare, as a new component could get the same address.
    w.Frames(1);

    // Adds the new manager straight to the running engine, without a scene load, so the lookup
    // itself has to notice that the old one is gone.
    w.E().AddRoot(std::make_unique<engine::GameObject>(w.E(), "Replacement"));
    auto* replacement = w.Find("Replacement").AddComponent<game::FlagManager>();
    EXPECT_EQ(game::FlagManager::Instance(), replacement);
}

TEST(Singleton, MissingManagerLogsClassNameJoinedToIsNothing) {
    TestWorld w;
    w.AddScene("empty", kEmpty);
    w.Start("empty");
    EXPECT_EQ(game::FlagManager::Instance(), nullptr);
    EXPECT_EQ(game::GdManager::Instance(), nullptr);
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(w.LogLines().size(), 2u);
    // Each failed lookup logs its own line in call order, and the class name runs into "is"
    // without a space.
    EXPECT_EQ(w.LogLines()[w.LogLines().size() - 2], "FlagManageris nothing");
    EXPECT_EQ(w.LogLines().back(), "GdManageris nothing");
}

TEST(Singleton, ManagerOnAnInactiveObjectIsNotFound) {
    TestWorld w;
    w.AddScene("a", R"({"scene": "a", "objects": [
        {"name": "Off", "active": false, "components": [{"class": "FlagManager"}]}]})");
    w.Start("a");
    // The component exists in the scene, but the lookup passes over inactive objects and returns
    // null.
    EXPECT_EQ(game::FlagManager::Instance(), nullptr);
}

TEST(Singleton, ResetKeepsTheLengths) {
    TestWorld w;
    w.AddScene("first", kFirst);
    w.Start("first");
    auto* f = game::FlagManager::Instance();
    // All flags are set first, so that a reset that does nothing, or clears only some of them, is
    // noticed.
    f->flags.fill(true);
    f->ResetFlags();
    EXPECT_EQ(f->flags.size(), 256u);
    for (bool b : f->flags) EXPECT_FALSE(b);
    auto* g = game::GdManager::Instance();
    g->flags.fill(true);
    g->ResetFlags();
    // The consent flags number two, matching the keys gd000 and gd001, and a reset must clear them
    // without changing that.
    EXPECT_EQ(g->flags.size(), 2u);
    EXPECT_FALSE(g->flags[0] || g->flags[1]);
}

}  // namespace
