// Pictures without an alpha channel are copied rather than blended; a tint that fades one still
// shows what lies beneath, and pictures with alpha blend as before.
#include <gtest/gtest.h>

#include "sdl_test_shot.h"

namespace {

// Over a red ground: an opaque green picture (200, 200), the same faded to half (700, 200), a
// half-transparent blue picture (200, 600), and the opaque picture turned (700, 600).
constexpr const char* kScene = R"({
  "scene": "splash",
  "objects": [
    {"name": "Ground", "size": [1080, 1920], "image": {"color": "#ff0000", "raycast": false}},
    {"name": "Opaque", "pos": [-340, -760], "size": [200, 200], "image": {"picture": "art/green.png"}},
    {"name": "Faded", "pos": [160, -760], "size": [200, 200], "image": {"picture": "art/green.png", "color": "#ffffff80"}},
    {"name": "Glass", "pos": [-340, -360], "size": [200, 200], "image": {"picture": "art/glass.png"}},
    {"name": "Turned", "pos": [160, -360], "size": [200, 200], "rotation": 45, "image": {"picture": "art/green.png"}}
  ]
})";

TEST(OpaquePictures, CopyWhereOpaqueAndBlendWhereFadedOrTransparent) {
    sdltest::ContentFolder content("opaque");
    content.WriteOpaquePng("art/green.png", 8, 8, 0, 255, 0);
    content.WritePng("art/glass.png", 8, 8, 0, 0, 255, 128);
    content.Write("scenes/splash.json", kScene);
    std::string error;
    const std::string shot = sdltest::ShotOfFirstFrames(content, error);
    ASSERT_FALSE(shot.empty()) << error;

    sdltest::Picture p(shot);
    ASSERT_TRUE(p.Loaded());
    struct Case {
        int x, y;
        sdltest::Rgba want;
        const char* what;
    } cases[] = {
        {200, 200, {0, 255, 0}, "opaque picture covers the ground"},
        {700, 200, {128, 128, 0}, "faded opaque picture shows the ground through"},
        {200, 600, {127, 0, 128}, "half-transparent picture blends"},
        {700, 600, {0, 255, 0}, "turned opaque picture, at its centre"},
        {590, 490, {255, 0, 0}, "turned picture leaves its corners' old places to the ground"},
    };
    for (const auto& c : cases) {
        sdltest::Rgba got = p.At(c.x, c.y);
        EXPECT_NEAR(got.r, c.want.r, 3) << c.what;
        EXPECT_NEAR(got.g, c.want.g, 3) << c.what;
        EXPECT_NEAR(got.b, c.want.b, 3) << c.what;
    }
}

}  // namespace
