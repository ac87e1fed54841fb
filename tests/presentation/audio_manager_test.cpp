// The sound-effect player: numbers index the clip list, the effects switch silences it, a
// number outside the list is a content fault, and the first player outlives scene changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/presentation/audio_manager.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// One object holds both the audio source and the player that uses it. Slot 2 of the four clips is
// null, an authored empty slot. `seSwitch` is pasted in as bare JSON, so it must be the word true
// or false without quotes.
std::string Scene(const std::string& name, const std::string& seSwitch = "true") {
    return R"({"scene": ")" + name + R"(", "objects": [
        {"name": "Sfx", "audio": {"volume": 0.5}, "components": [{"class": "AudioManager", "fields": {
            "AudioSource_SE": "Sfx", "se": )" + seSwitch + R"(,
            "clip": ["audio/se/se00.opus", "audio/se/se01.opus", null, "audio/se/se03.opus"]}}]}
    ]})";
}

// Returns the one-shots in the order they were played, each as its clip's file name without folder
// or extension, such as "se03" for audio/se/se03.opus. Other kinds of audio event are skipped.
std::vector<std::string> OneShots(TestWorld& w) {
    std::vector<std::string> names;
    for (const auto& ev : w.audio.Events())
        if (ev.kind == headless::AudioEvent::Kind::OneShot)
            names.push_back(std::filesystem::path(w.Assets().ClipPath(ev.clip)).stem().string());
    return names;
}

TEST(AudioManager, PlaysNumbersAsOverlappingOneShotsAtTheSourceVolume) {
    TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
    w.AddScene("a", Scene("a"));
    w.Start("a");
    auto* am = game::AudioManager::Instance();
    ASSERT_NE(am, nullptr);
    // Number 3 is played twice with another in between, so a repeat must start a new one-shot and
    // not be dropped as already playing.
    am->PlaySE(3);
    am->PlaySE(0);
    am->PlaySE(3);
    EXPECT_EQ(OneShots(w), (std::vector<std::string>{"se03", "se00", "se03"}));
    for (const auto& ev : w.audio.Events()) EXPECT_FLOAT_EQ(ev.volume, 0.5f);
    EXPECT_TRUE(w.LogLines().empty());
}

TEST(AudioManager, EmptySlotsAndTheOffSwitchPlayNothingSilently) {
    TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
    w.AddScene("off", Scene("off", "false"));
    w.Start("off");
    auto* am = game::AudioManager::Instance();
    // With the switch off, neither the valid numbers nor 99, which lies outside the list, may play
    // or log anything.
    for (int n : {0, 1, 3, 99}) am->PlaySE(n);
    // With the switch on, the silence of number 2 can come only from its null slot, which is not a
    // fault and logs nothing.
    am->se = true;
    am->PlaySE(2);
    EXPECT_TRUE(OneShots(w).empty());
    EXPECT_TRUE(w.LogLines().empty()) << "switched off, even a bad number is not looked at";
}

TEST(AudioManager, NumberOutsideTheListIsReportedAndPlaysNothing) {
    TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
    w.AddScene("a", Scene("a"));
    w.Start("a");
    // With four clips the valid numbers are 0 to 3, so 4 is the first one past the end and -1 lies
    // below the start. Each must log one line of its own.
    for (int n : {4, -1}) game::AudioManager::Instance()->PlaySE(n);
    EXPECT_TRUE(OneShots(w).empty());
    ASSERT_EQ(w.LogLines().size(), 2u);
    EXPECT_NE(w.LogLines()[0].find("sound number 4 is outside the clip list (4 clips)"), std::string::npos) << w.LogLines()[0];
}

TEST(AudioManager, TheFirstPlayerStaysAcrossScenesAndLaterCopiesGo) {
    TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
    w.AddScene("a", Scene("a"));
    // Scene b's copy has its switch off, so the sound played at the end proves which of the two
    // players answered.
    w.AddScene("b", Scene("b", "false"));
    w.Start("a");
    auto* first = game::AudioManager::Instance();
    w.E().LoadScene("b");
    w.Frames(2);
    EXPECT_EQ(game::AudioManager::Instance(), first);
    int players = 0;
    for (const auto& root : w.E().Roots())
        if (auto* am = root->GetComponent<game::AudioManager>(); am && !am->IsDestroyed()) ++players;
    EXPECT_EQ(players, 1);
    first->PlaySE(1);
    EXPECT_EQ(OneShots(w), std::vector<std::string>{"se01"}) << "the first player's own switch (on) rules";
}

}  // namespace
