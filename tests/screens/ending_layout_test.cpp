// The ending screens leave room for the header banner: with the banner loaded and the network
// gone, the picture, the offline notice, the texts and the buttons each show whole, apart from
// the banner and from each other, on narrow and wide phones alike.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/game_object.h"
#include "support/test_world.h"

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Describe(const engine::Rect& r) {
    std::ostringstream o;
    o << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
    return o.str();
}

std::string SceneText(const std::string& name) {
    std::ifstream in(std::string(ROOMESCAPE_CONTENT_DIR) + "/scenes/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EndingLayout, TheBannerAndEveryPartOfTheScreenShowWhole) {
    const char* parts[] = {"Ending/Picture", "Ending/NetworkNotice", "Ending/Heading", "Ending/Caption",
                           "Ending/Buttons/Follow", "Ending/Buttons/Review", "Ending/Buttons/MoreGames",
                           "Ending/Buttons/ToTitle"};
    for (const char* scene : {"ending1", "ending2"}) {
        // Screen widths in pixels at a scale of 3: 300, 360, 411 and 600 density-independent units
        // (the tallest banner is on the narrowest phone).
        for (float pixels : {900.0f, 1080.0f, 1233.0f, 1800.0f}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(static_cast<int>(pixels / 3)) + " dp");
            testing_support::TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
            w.device.scale = 3;
            w.device.screen = {pixels, pixels * 16 / 9};
            w.device.safeArea = {0, 0, 0, 0};
            w.AddScene(scene, SceneText(scene));
            w.Start(scene);
            w.Frames(90);  // the banner has loaded
            w.device.network = false;
            w.Frames(60);
            engine::GameObject* banner = w.E().Find("HouseAdBannerTop");
            ASSERT_NE(banner, nullptr);
            ASSERT_TRUE(w.Find("Ending/NetworkNotice").ActiveInHierarchy());

            std::vector<std::pair<std::string, engine::Rect>> rects{{"the header banner", banner->WorldRect()}};
            for (const char* p : parts) rects.emplace_back(p, w.Find(p).WorldRect());
            for (size_t i = 0; i < rects.size(); ++i) {
                const auto& [name, r] = rects[i];
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= engine::kCanvasWidth + 0.5f &&
                            r.y + r.h <= engine::kCanvasHeight + 0.5f)
                    << name << " on the canvas: " << Describe(r);
                for (size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(Overlap(r, rects[j].second))
                        << name << " " << Describe(r) << " and " << rects[j].first << " " << Describe(rects[j].second);
            }
        }
    }
}

}  // namespace
