// The desktop back end draws what the engine's draw list says: checked on screenshots taken
// under the offscreen video driver, pixel by pixel at known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "app/driver.h"
#include "app/sdl_host.h"
#include "engine/crc32.h"
#include "sdl_test_files.h"

namespace {

using sdltest::ContentFolder;
using sdltest::Picture;
using sdltest::Rgba;

// Canvas layout (centres): red square (200, 200); green picture (700, 200); green picture half
// filled (200, 600); white picture tinted half-transparent blue (700, 600); a cyan bar turned
// upright (900, 900); a label (540, 1200); a yellow strip clipped by its parent (540, 1600);
// a picture that does not decode (540, 1800); a magenta strip from x -200 to 100 that reaches
// past the canvas's left edge (y 1850 to 1900).
constexpr const char* kScene = R"({
  "scene": "splash",
  "objects": [
    {"name": "Background", "size": [1080, 1920], "image": {"color": "#000000", "raycast": false}},
    {"name": "Red", "pos": [-340, -760], "size": [200, 200], "image": {"color": "#ff0000"}},
    {"name": "Green", "pos": [160, -760], "size": [200, 200], "image": {"picture": "art/green.png"}},
    {"name": "Half", "pos": [-340, -360], "size": [200, 200], "image": {"picture": "art/green.png", "fill": 0.5}},
    {"name": "Tinted", "pos": [160, -360], "size": [200, 200], "image": {"picture": "art/white.png", "color": "#0000ff80"}},
    {"name": "Bar", "pos": [360, -60], "size": [300, 40], "rotation": 90, "image": {"color": "#00ffff"}},
    {"name": "Label", "pos": [0, 240], "size": [800, 200],
     "text": {"text": "HELLO", "font": "sans", "size": 120, "color": "#ffffff"}},
    {"name": "Clipper", "pos": [0, 640], "size": [200, 100], "clip": true,
     "children": [{"name": "Wide", "size": [1000, 100], "image": {"color": "#ffff00"}}]},
    {"name": "Broken", "pos": [0, 840], "size": [100, 100], "image": {"picture": "art/broken.png"}},
    {"name": "Spill", "pos": [-590, 915], "size": [300, 50], "image": {"color": "#ff00ff"}}
  ]
})";

// A PNG whose chunks are all whole (so the scene check passes it) but whose pixel data is no zlib
// stream: only the decoder can tell.
std::string WholeButUndecodablePng() {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(engine::Crc32(type + data));
    };
    const std::string header = be32(4) + be32(4) + std::string{8, 2, 0, 0, 0};  // 4 x 4, 8-bit RGB
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", "not a zlib stream") + chunk("IEND", "");
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.content = content_.Root().string();
        std::string error;
        host_ = app::SdlHost::Create(options, error);
        ASSERT_TRUE(host_) << error;
        content_.WritePng("art/green.png", 4, 4, 0, 255, 0);
        content_.WritePng("art/white.png", 4, 4, 255, 255, 255);
        content_.Write("art/broken.png", WholeButUndecodablePng());
        content_.Write("scenes/splash.json", kScene);
    }
    int Run(const std::string& script) {
        std::ostringstream out;
        int status = app::RunScriptText(*host_, script, "test", out);
        EXPECT_EQ(status, 0) << out.str();
        return status;
    }
    static void ExpectNear(Rgba got, Rgba want, int tolerance, const char* where) {
        EXPECT_NEAR(got.r, want.r, tolerance) << where;
        EXPECT_NEAR(got.g, want.g, tolerance) << where;
        EXPECT_NEAR(got.b, want.b, tolerance) << where;
    }

    ContentFolder content_{"shot"};
    std::unique_ptr<app::SdlHost> host_;
};

TEST_F(Screenshot, ShowsEachKindOfDrawingWhereTheSceneSaysAtCanvasSize) {
    const std::string shot = content_.Path("shot.png").string();
    if (Run("start\nwait 3 frames\nscreenshot " + shot + "\n") != 0) return;
    Picture p(shot);
    ASSERT_TRUE(p.Loaded());
    ASSERT_EQ(p.Width(), 1080);
    ASSERT_EQ(p.Height(), 1920);

    ExpectNear(p.At(200, 200), {255, 0, 0}, 2, "red square");
    ExpectNear(p.At(110, 110), {255, 0, 0}, 2, "red square, near its corner");
    ExpectNear(p.At(90, 200), {0, 0, 0}, 2, "left of the red square");
    ExpectNear(p.At(700, 200), {0, 255, 0}, 2, "green picture");
    ExpectNear(p.At(150, 600), {0, 255, 0}, 2, "filled half");
    ExpectNear(p.At(250, 600), {0, 0, 0}, 2, "unfilled half");
    ExpectNear(p.At(700, 600), {0, 0, 128}, 3, "white tinted half-transparent blue");
    ExpectNear(p.At(900, 1020), {0, 255, 255}, 2, "turned bar, below its centre");
    ExpectNear(p.At(1020, 900), {0, 0, 0}, 2, "turned bar, where it lay before turning");
    ExpectNear(p.At(540, 1600), {255, 255, 0}, 2, "clipped strip inside its parent");
    ExpectNear(p.At(400, 1600), {0, 0, 0}, 2, "clipped strip outside its parent");
    ExpectNear(p.At(540, 1800), {0, 0, 0}, 2, "a picture that does not decode draws nothing");
    ExpectNear(p.At(50, 1875), {255, 0, 255}, 2, "strip, on the canvas");

    // The label: letters inside its rectangle, nothing around it.
    EXPECT_GT(p.CountBright(140, 1100, 940, 1300), 2000);
    EXPECT_EQ(p.CountBright(0, 1000, 1080, 1090), 0);
    EXPECT_EQ(p.CountBright(0, 1310, 1080, 1500), 0);
}

// What the window itself shows: a landscape window puts the canvas in the middle with black
// bars, and the strip that reaches past the canvas's edge is cut there.
TEST_F(Screenshot, WindowShowsTheCanvasLetterboxed) {
    if (Run("start\nwait 1 frame\n") != 0) return;
    sdl::Desktop& d = host_->Desktop();
    SDL_SetWindowSize(d.GetWindow().Handle(), 960, 540);
    if (Run("wait 2 frames\n") != 0) return;
    ASSERT_EQ(d.GetWindow().OutputSize().x, 960);
    d.Renderer().DrawFrame(host_->Running()->Engine().Drawn(), d.GetWindow().CanvasBox());
    std::vector<Uint32> pixels(960 * 540);
    ASSERT_EQ(SDL_RenderReadPixels(d.GetWindow().Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 960 * 4), 0)
        << SDL_GetError();
    auto at = [&](float canvasX, float canvasY) {
        // Scale 540 / 1920, the canvas 303.75 pixels wide from x 328.125.
        int x = static_cast<int>(328.125f + canvasX * 0.28125f), y = static_cast<int>(canvasY * 0.28125f);
        Uint32 c = pixels[static_cast<size_t>(y * 960 + x)];
        return Rgba{static_cast<int>((c >> 16) & 0xff), static_cast<int>((c >> 8) & 0xff), static_cast<int>(c & 0xff)};
    };
    ExpectNear(at(200, 200), {255, 0, 0}, 2, "red square");
    ExpectNear(at(700, 200), {0, 255, 0}, 2, "green picture");
    ExpectNear(at(50, 1875), {255, 0, 255}, 2, "strip, on the canvas");
    ExpectNear(at(-60, 1875), {0, 0, 0}, 2, "strip, past the canvas's edge");
    ExpectNear(at(-1000, 960), {0, 0, 0}, 2, "left bar");
}

TEST_F(Screenshot, UndecodablePictureIsReportedOnceWithItsPathAndTheGameGoesOn) {
    if (Run("start\nwait 30 frames\n") != 0) return;
    const auto lines = host_->LogLines();
    const std::string path = content_.Path("art/broken.png").string();
    auto mentions = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(path) != std::string::npos; });
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(host_->Running()->Engine().Time().frameCount, 30u);
    EXPECT_GT(host_->Desktop().Renderer().Stats().pictures, 0) << "the other pictures still draw";
}

TEST_F(Screenshot, SceneNamingAMissingFileIsRefusedBeforeItStarts) {
    struct Case {
        const char* name;
        std::string object;
        const char* path;
    };
    const Case cases[] = {
        {"picture", R"({"name": "P", "size": [10, 10], "image": {"picture": "art/nothing.png"}})", "art/nothing.png"},
        {"sound", R"({"name": "S", "audio": {"clip": "audio/nothing.wav"}})", "audio/nothing.wav"},
    };
    for (const auto& c : cases) {
        content_.Write("scenes/splash.json", std::string(R"({"scene": "splash", "objects": [)") + c.object + "]}");
        std::string errors;
        EXPECT_FALSE(host_->Start(errors)) << c.name;
        EXPECT_NE(errors.find(c.path), std::string::npos) << errors;
    }
    content_.Write("scenes/splash.json",
                   R"({"scene": "splash", "objects": [{"name": "T", "size": [10, 10], "text": {"text": "x", "font": "Comic"}}]})");
    std::string errors;
    EXPECT_FALSE(host_->Start(errors)) << "a font family that does not exist";
    EXPECT_NE(errors.find("Comic"), std::string::npos) << errors;
}

// The game's own fade: half-way through a 2 s fade the whole canvas is the scene under black
// at half opacity (at points clear of the title's footer banner, which comes with its ad). The
// GUI pass works in window pixels (540 x 960 here), the screenshot in canvas units, so this also
// checks the mapping between them.
TEST(ScreenshotOfTheGame, FadeHalfWayIsBlackAtHalfOpacity) {
    app::Options options;
    std::string error;
    auto host = app::SdlHost::Create(options, error);
    ASSERT_TRUE(host) << error;
    ContentFolder out("fade");
    const std::string before = out.Path("before.png").string(), half = out.Path("half.png").string();
    std::ostringstream log;
    ASSERT_EQ(app::RunScriptText(*host,
                                 "store gd000 1\nstart\nwait until scene title within 3s\nwait 10 frames\n"
                                 "screenshot " + before + "\ngoto ending1 2\nwait 1s\nexpect overlay 0.5 0.02\n"
                                 "screenshot " + half + "\n",
                                 "fade", log),
              0)
        << log.str();
    Picture a(before), b(half);
    ASSERT_TRUE(a.Loaded() && b.Loaded());
    const double alpha = host->Running()->Engine().Drawn().gui.back().tint.a;
    for (auto [x, y] : {std::pair{5, 5}, std::pair{540, 1500}, std::pair{1074, 700}}) {
        Rgba scene = a.At(x, y), faded = b.At(x, y);
        EXPECT_GT(scene.r + scene.g + scene.b, 60) << "the title scene is not black";
        EXPECT_NEAR(faded.r, scene.r * (1 - alpha), 3) << x << "," << y;
        EXPECT_NEAR(faded.g, scene.g * (1 - alpha), 3) << x << "," << y;
        EXPECT_NEAR(faded.b, scene.b * (1 - alpha), 3) << x << "," << y;
    }
}

}  // namespace
