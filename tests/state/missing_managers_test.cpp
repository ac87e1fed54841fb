// A scene that lacks a manager its components reach for: the lookup logs the missing class,
// the component does what it can without it, and the game goes on running frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

struct Call {
    const char* cls;
    const char* handler;
};

void CallOn(TestWorld& w, const Call& call) {
    for (const auto& c : w.Find("A").Components()) {
        if (!c->Class() || c->Class()->Name() != call.cls) continue;
        const engine::Handler* h = c->Class()->FindHandler(call.handler);
        ASSERT_NE(h, nullptr) << call.cls << " has no handler " << call.handler;
        (*h)(*c);
        return;
    }
    FAIL() << "no " << call.cls << " on A";
}

TEST(MissingManagers, ASceneWithoutThemLogsAndGoesOn) {
    struct Case {
        const char* components;  // of object "A", the only one besides the managers named
        const char* managers;    // objects carrying the managers the scene does have
        std::vector<Call> calls;
        std::vector<const char*> logged;
        const char* why;
    } cases[] = {
        {R"({"class": "splashMove"})", "", {}, {"GdManageris nothing", "FadeManageris nothing"},
         "the splash reads the consent flags and, two seconds on, changes scene"},
        {R"({"class": "splashMove"})", R"({"name": "G", "components": [{"class": "GdManager"}]})", {},
         {"FadeManageris nothing"}, "the splash with consent flags but no fade"},
        {R"({"class": "gdprSystem"})", "", {{"gdprSystem", "Selectbutton"}, {"gdprSystem", "YesButton"}},
         {"GdManageris nothing", "FadeManageris nothing"}, "the consent answer cannot be stored, and the title follows"},
        {R"({"class": "AdInterstitialEnd"})", "", {{"AdInterstitialEnd", "AdTitle"}},
         {"GdManageris nothing", "FadeManageris nothing"}, "the end placement asks for the consent, then fades"},
        {R"({"class": "AdInterstitialBG"})", "",
         {{"AdInterstitialBG", "insute"}, {"AdInterstitialBG", "HandleOnAdClosed"}},
         {"FlagManageris nothing", "GdManageris nothing"}, "the background placement's flag 150 and requests"},
        {R"({"class": "AdVideo"})", "", {{"AdVideo", "MoviePlay"}}, {"GdManageris nothing", "FlagManageris nothing"},
         "the video placement asks for the consent and marks flag 150"},
        {R"({"class": "AdBannerHeader"}, {"class": "AdBannerFooter"})", "", {}, {"GdManageris nothing"},
         "the banners ask for the consent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TestWorld w;
        w.ads.Settings().videoFill = true;
        std::string objects = std::string(R"({"name": "A", "components": [)") + c.components + "]}";
        if (*c.managers) objects += std::string(", ") + c.managers;
        w.AddScene("bare", R"({"scene": "bare", "objects": [)" + objects + "]}");
        w.Start("bare");
        w.Frames(120);  // the video is ready to show by then
        for (const auto& call : c.calls) CallOn(w, call);
        w.E().SetPaused(true);
        w.E().SetPaused(false);
        w.Frames(300);  // past the splash's two seconds, and the notice of a consent answer not kept

        EXPECT_EQ(w.E().SceneName(), "bare");
        EXPECT_EQ(w.E().Time().frameCount, 420u);
        const auto& lines = w.LogLines();
        for (const char* line : c.logged)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "no log line \"" << line << "\"";
    }
}

}  // namespace
