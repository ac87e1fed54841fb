// An audio source starts at the volume its scene authors.
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "support/test_world.h"

namespace {

// Loads a scene whose source has volume 0.3 and checks the value twice: on the component after the
// start, and in the last event the test audio recorded once Play was called.
TEST(AudioSource, PlaysAtTheAuthoredVolume) {
    testing_support::TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
    w.AddScene("a", R"({"scene": "a", "objects": [
        {"name": "Music", "audio": {"clip": "audio/music/room.opus", "volume": 0.3, "loop": true}}]})");
    w.Start("a");
    auto* source = w.Find("Music").GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    source->Play();
    ASSERT_FALSE(w.audio.Events().empty());
    EXPECT_FLOAT_EQ(w.audio.Events().back().volume, 0.3f);
}

}  // namespace
