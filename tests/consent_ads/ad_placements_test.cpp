// The five ad placements over the house-ad stand-ins: how the consent answer shapes every
// request, the background interstitial and flag 150, the way from an ending to the title, the
// banners' width and their hide.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "game/consent_ads/ad_banners.h"
#include "game/consent_ads/ad_interstitials.h"
#include "game/consent_ads/ad_requests.h"
#include "game/consent_ads/ad_settings.h"
#include "game/consent_ads/ad_video.h"
#include "game/state/flag_manager.h"
#include "platform/ads/house_ad_card.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Bare array elements without the enclosing brackets, so that Scene can put them ahead of a
// scene's own objects. Each scene built that way carries its own FlagManager and GdManager, which
// the tests reach through Instance().
constexpr const char* kManagers = R"(
    {"name": "FlagManager", "components": [{"class": "FlagManager"}]},
    {"name": "GdManager", "components": [{"class": "GdManager"}]},
    {"name": "Managers", "components": [{"class": "FadeManager"}]})";

// The separating comma is added only when there are further objects, because JSON allows no
// trailing comma: "boot" passes "" and gets the managers alone.
std::string Scene(const std::string& name, const std::string& objects) {
    return R"({"scene": ")" + name + R"(", "objects": [)" + kManagers + (objects.empty() ? "" : ", " + objects) + "]}";
}

// Kept apart from the gtest fixture so that a table test can build a fresh one for each row. Ad
// records pile up for as long as a world lives, so sharing one between rows would spoil the
// counts.
struct AdsWorld {
    AdsWorld() {
        w.AddScene("boot", Scene("boot", ""));
        w.AddScene("title", Scene("title", R"({"name": "TitleMark"})"));
        w.AddScene("room", Scene("room", R"(
            {"name": "Load1", "active": false, "size": [1080, 1920], "image": {"color": "#000000"}},
            {"name": "Ads", "components": [{"class": "AdInterstitialBG", "fields": {"Load1": "Load1"}},
                                           {"class": "AdVideo"}]})"));
        w.AddScene("ending", Scene("ending", R"(
            {"name": "Ads", "components": [{"class": "AdInterstitialEnd"}, {"class": "AdBannerFooter"},
                                           {"class": "AdBannerHeader"}]})"));
        // Frames are 1/60 s, so a load takes about 60 of them. The waits below follow from this:
        // 30 frames is the middle of a load, 90 is well past its end.
        w.ads.Settings().loadDelay = 1.0f;
        // Tests that watch the countdown set their own length before they start the video.
        w.ads.Settings().videoLength = 0;
    }

    // Starts with the consent answer already given, then opens `scene`.
    void Open(const std::string& scene, bool agreed = false) {
        // The boot scene has the managers but no ads, so the consent answer in flags[1] is in
        // place before a component of `scene` can make its first request. Setting it after the
        // load would risk a request that went out without it.
        w.Start("boot");
        game::GdManager::Instance()->flags[1] = agreed;
        w.E().LoadScene(scene);
        w.Frames(1);
    }

    // Pause and resume follow each other with no frame between, so whatever a test sees right
    // after this call was done inside the resume itself. Work that is put off shows only after
    // further Frames.
    void ReturnFromBackground() {
        w.E().SetPaused(true);
        w.E().SetPaused(false);
    }

    bool& Flag150() { return game::FlagManager::Instance()->flags[150]; }
    bool Load1Shown() { return w.Find("Load1").ActiveSelf(); }
    // Interstitials and videos use the same card object, so a null here means that neither is up.
    // The lookup is repeated on each call, because a card goes away once closed and a kept pointer
    // would go stale.
    ads::HouseAdCard* Card() {
        auto* o = w.E().Find("HouseAdCard");
        return o ? o->GetComponent<ads::HouseAdCard>() : nullptr;
    }
    // Totals since the world was made, not since the last call. With no unit given, the background
    // and the end interstitial are counted together.
    long Count(const std::string& network, const std::string& call, const std::string& unit = "") {
        const auto& r = w.ads.Records();
        return std::count_if(r.begin(), r.end(), [&](const ads::AdRecord& a) {
            return a.network == network && a.call == call && (unit.empty() || a.unit == unit);
        });
    }

    TestWorld w;
};

// Lets a test use the world's members unqualified. Tests that loop over cases make a local
// AdsWorld for each row instead, and the fixture's own world is then never started.
class AdPlacements : public ::testing::Test, public AdsWorld {};

TEST(AdRequests, EveryRequestFollowsTheConsentAnswer) {
    struct Case {
        bool agreed;
        std::map<std::string, std::string> extras;
        const char* why;
    };
    const Case cases[] = {
        {false, {}, "outside the region, or not asked: a default request"},
        {true, {{"npa", "1"}}, "agreed in the consent region: non-personalised ads only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AdsWorld a;
        a.Open("room", c.agreed);
        a.ReturnFromBackground();  // a reload of the background interstitial
        a.w.E().LoadScene("ending");
        a.w.Frames(2);
        // One request when the room starts, and one from the return, which comes while the first
        // is still loading.
        EXPECT_EQ(a.Count("ads", "interstitial", game::settings::kBackgroundInterstitialUnit), 2);
        EXPECT_EQ(a.Count("ads", "interstitial", game::settings::kEndInterstitialUnit), 1);
        EXPECT_EQ(a.Count("ads", "banner", game::settings::kFooterBannerUnit), 1);
        EXPECT_EQ(a.Count("ads", "banner", game::settings::kHeaderBannerUnit), 1);
        for (const auto& r : a.w.ads.Records()) {
            // The room's AdVideo can leave records under other network names. The extras expected
            // here belong to the "ads" requests.
            if (r.network != "ads") continue;
            EXPECT_EQ(r.extras, c.extras) << r.call << " " << r.unit;
        }
    }
}

TEST_F(AdPlacements, MoviePlayChoosesANetworkByConsent) {
    // The first three fields are the situation, the rest what MoviePlay must leave behind. Flag
    // 150 is expected exactly in the rows where something is shown.
    struct Case {
        bool agreed, zoneCanShow, serviceReady;
        long videoShows, serviceShows;
        bool flag150;
        const char* why;
    };
    const Case cases[] = {
        {false, true, true, 1, 0, true, "the video network first"},
        {true, true, true, 0, 1, true, "agreed players never get the video network, even when it could show"},
        {false, false, true, 0, 1, true, "the video service when the network has nothing"},
        {false, false, false, 0, 0, false, "nothing to show: skipped silently, flag 150 untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AdsWorld a;
        auto& world = a.w;
        // Set before Open, because the sources start fetching once the room is there.
        world.ads.Settings().videoFill = c.zoneCanShow;
        world.ads.Settings().serviceFill = c.serviceReady;
        a.Open("room", c.agreed);
        world.Frames(90);  // both video sources have fetched
        world.Find("Ads").GetComponent<game::AdVideo>()->MoviePlay();
        const auto& r = world.ads.Records();
        // Counts "show" calls alone, so that starting or fetching from a network does not pass for
        // having shown a video.
        auto count = [&](const char* network) {
            return std::count_if(r.begin(), r.end(), [&](const ads::AdRecord& a) { return a.network == network && a.call == "show"; });
        };
        EXPECT_EQ(count("video"), c.videoShows);
        EXPECT_EQ(count("service"), c.serviceShows);
        EXPECT_EQ(game::FlagManager::Instance()->flags[150], c.flag150);
        EXPECT_EQ(world.ads.FullScreenShowing(), c.videoShows + c.serviceShows > 0);
    }
}

TEST_F(AdPlacements, AVideoFillsItsProgressBarAsItCountsDownThenOffersTheClose) {
    w.ads.Settings().videoLength = 2;
    Open("room");
    w.Frames(90);
    w.Find("Ads").GetComponent<game::AdVideo>()->MoviePlay();
    ASSERT_NE(Card(), nullptr);
    engine::GameObject* bar = Card()->progressBar;
    ASSERT_NE(bar, nullptr);
    const float track = 880;
    // The bar is placed by its centre, so its left edge is the centre less half the width. At half
    // length it is 440 wide and centred on -220, giving -440; at full length it is 880 wide and
    // centred on 0, giving -440 again.
    auto left = [&] { return bar->LocalPosition().x - bar->Size().x / 2; };
    EXPECT_NEAR(bar->Size().x, 0, 1);
    w.Frames(60);
    // The bar grows 880 / 120, about 7.3 units a frame. The tolerance of 880 / 30, about 29 units,
    // therefore allows some four frames either way.
    EXPECT_NEAR(bar->Size().x, track / 2, track / 30) << "half way after half the video";
    EXPECT_NEAR(left(), -440, 0.5f) << "growing from the track's left end";
    EXPECT_FALSE(Card()->closeButton->ActiveSelf());
    // Makes 121 frames in all, one more than the 120 of a two-second video, so that rounding in
    // the summed frame times cannot leave the countdown just short of its end.
    w.Frames(61);
    EXPECT_NEAR(bar->Size().x, track, 0.5f);
    EXPECT_NEAR(left(), -440, 0.5f);
    EXPECT_TRUE(Card()->closeButton->ActiveSelf());
}

TEST_F(AdPlacements, AVideoAsksForFramesOnlyAtItsVisibleSteps) {
    struct Case {
        float length;
        engine::Vec2 screen;
        double wantIn;
        // The 880-unit track covers 440 pixels on a screen 540 wide. In 5 s that is 88 pixels a
        // second, more than the cap of 30 frames, so the wait is 1/30 s. In 60 s a pixel takes
        // 0.136 s, less the two frames already run: about 0.103 s. In 600 s a pixel takes 1.36 s,
        // so the label's one-second step comes first: about 0.967 s.
        const char* why;
    } cases[] = {
        {5, {540, 960}, 1.0 / 30, "88 pixels a second on the screen: a video's 30 frames a second"},
        {60, {540, 960}, 2.0 * 60 / 880 - 2.0 / 60, "a pixel of the screen is two canvas units, 880 of them in 60 s (two frames in)"},
        {600, {540, 960}, 1.0 - 2.0 / 60, "the bar gains a pixel less often than the label counts down (two frames in)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AdsWorld a;
        a.w.ads.Settings().videoLength = c.length;
        a.Open("room");
        a.w.Frames(90);
        a.w.E().SetScreenSize(c.screen);
        a.w.Find("Ads").GetComponent<game::AdVideo>()->MoviePlay();
        a.w.Frames(2);  // the card's first Update, then a frame with nothing new to start
        ASSERT_NE(a.Card(), nullptr);
        // NextDue is a point in time, so the current time is taken off to get the wait. One frame
        // of slack is allowed.
        EXPECT_NEAR(a.w.E().NextDue() - a.w.E().Time().time, c.wantIn, 1.0 / 60);
    }
}

TEST_F(AdPlacements, AVideoKeepsTheNextReturnFromShowingAnInterstitial) {
    Open("room");
    w.Frames(90);
    auto* bg = w.Find("Ads").GetComponent<game::AdInterstitialBG>();
    // Without a loaded interstitial the return would show nothing anyway, and the test would prove
    // nothing about flag 150.
    ASSERT_TRUE(bg->interstitial && bg->interstitial->IsLoaded());
    w.Find("Ads").GetComponent<game::AdVideo>()->MoviePlay();
    ASSERT_TRUE(Flag150());
    Card()->Close();
    // Gives the loop a frame to handle the close before the app goes to the background.
    w.Frames(1);

    ReturnFromBackground();
    // 12 frames are 0.2 s, past the 0.1 s after which an interstitial would have come up.
    w.Frames(12);
    EXPECT_FALSE(Load1Shown());
    EXPECT_EQ(Card(), nullptr) << "no interstitial right after a video";
    EXPECT_FALSE(Flag150());
    EXPECT_EQ(Count("ads", "interstitial"), 2) << "the held-back interstitial is replaced";

    // The return after that shows the new one once it has loaded.
    w.Frames(60);
    // 72 frames have passed since the previous return, more than the one-second load of the
    // replacement.
    ReturnFromBackground();
    EXPECT_TRUE(Load1Shown());
    // 5 frames are 0.083 s, still short of the 0.1 s delay; the two after them make 0.117 s.
    w.Frames(5);
    EXPECT_EQ(Card(), nullptr) << "shown 0.1 s after the return, not at once";
    w.Frames(2);
    ASSERT_NE(Card(), nullptr);

    // Closing it hides the cover and asks for the next one, from the loop.
    Card()->Close();
    EXPECT_TRUE(Load1Shown()) << "the closed notification is not handled inside the close";
    w.Frames(1);
    EXPECT_FALSE(Load1Shown());
    // The request at the start, the replacement for the one held back, and the one that follows
    // this close.
    EXPECT_EQ(Count("ads", "interstitial"), 3);
}

// On a phone a tap on an ad goes to the browser and back: the return comes while that ad is up.
TEST(AdInterstitialBG, AReturnWhileAnotherFullScreenAdIsUpLeavesNoCover) {
    struct Case {
        const char* why;
        std::function<void(AdsWorld&)> putUpAnotherAd;  // ends in the room with the other ad up
    } cases[] = {
        {"the end interstitial, shown over the scene that returns",
         [](AdsWorld& a) {
             a.Open("ending");
             a.w.Frames(90);
             a.w.Find("Ads").GetComponent<game::AdInterstitialEnd>()->AdTitle();
             // 20 frames outlast the 0.3 s way to the title, so the card is already up when the
             // room is loaded beneath it.
             a.w.Frames(20);
             a.w.E().LoadScene("room");
             a.w.Frames(1);
         }},
        {"a video that is still playing after the return that cleared flag 150",
         [](AdsWorld& a) {
             // Long enough for the video to be still running after the 90 frames the room's
             // interstitial is given to load.
             a.w.ads.Settings().videoLength = 60;
             a.Open("room");
             a.w.Frames(90);
             a.w.Find("Ads").GetComponent<game::AdVideo>()->MoviePlay();
             // Uses up the flag 150 that MoviePlay has set. Otherwise the return under test would
             // be held back by the flag and never reach the refused show.
             a.ReturnFromBackground();
             a.w.Frames(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AdsWorld a;
        c.putUpAnotherAd(a);
        ASSERT_NE(a.Card(), nullptr);
        a.w.Frames(90);  // the room's interstitial has loaded
        auto* bg = a.w.Find("Ads").GetComponent<game::AdInterstitialBG>();
        ASSERT_TRUE(bg->interstitial && bg->interstitial->IsLoaded());
        // Taken as a baseline because the rows differ: the first has asked once by now, the second
        // twice, since its earlier return replaced the interstitial.
        long requests = a.Count("ads", "interstitial", game::settings::kBackgroundInterstitialUnit);

        a.ReturnFromBackground();
        EXPECT_TRUE(a.Load1Shown());
        // The cover goes up at once but the show is tried 0.1 s later; 10 frames, 0.167 s, reach
        // past that refusal.
        a.w.Frames(10);
        EXPECT_FALSE(a.Load1Shown()) << "the refused show takes the cover away";
        EXPECT_EQ(a.Count("ads", "interstitial", game::settings::kBackgroundInterstitialUnit), requests + 1)
            << "and asks for a new interstitial";

        // Once the other ad is closed the next return shows the new one, and its close hides the cover.
        a.Card()->Close();
        // Time for the interstitial requested after the refusal to load.
        a.w.Frames(90);
        a.ReturnFromBackground();
        a.w.Frames(10);
        ASSERT_NE(a.Card(), nullptr);
        EXPECT_TRUE(a.Load1Shown());
        a.Card()->Close();
        // The closed notification is handled from the loop, so the cover needs this frame to go.
        a.w.Frames(1);
        EXPECT_FALSE(a.Load1Shown());
    }
}

TEST_F(AdPlacements, AReturnWhileTheInterstitialLoadsShowsNothingAndLoadsAgain) {
    Open("room");
    w.Frames(30);  // half the load
    ReturnFromBackground();
    w.Frames(12);
    EXPECT_FALSE(Load1Shown());
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(Count("ads", "interstitial"), 2);
    auto* bg = w.Find("Ads").GetComponent<game::AdInterstitialBG>();
    EXPECT_FALSE(bg->interstitial->IsLoaded());
    // 72 frames after the return, so a load begun at that moment has had its full second.
    w.Frames(60);
    EXPECT_TRUE(bg->interstitial->IsLoaded()) << "the fresh load completes on its own";
}

TEST_F(AdPlacements, AFailedLoadReadsAsNotLoaded) {
    // Set before Open, as the room asks when it starts. After 90 frames the load has ended without
    // an ad, and the return must behave as it does during a load: no cover and no card.
    w.ads.Settings().fill = false;
    Open("room");
    w.Frames(90);
    ReturnFromBackground();
    w.Frames(12);
    EXPECT_FALSE(Load1Shown());
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(AdPlacements, AdTitleWithALoadedInterstitialLeavesQuicklyAndShowsIt) {
    Open("ending");
    w.Frames(90);
    w.Find("Ads").GetComponent<game::AdInterstitialEnd>()->AdTitle();
    // 17 frames are 0.283 s, just short of the 0.3 s switch to the title.
    w.Frames(17);
    EXPECT_EQ(w.E().SceneName(), "ending");
    EXPECT_EQ(Card(), nullptr);
    w.Frames(3);  // 0.3 s and a little
    EXPECT_EQ(w.E().SceneName(), "title");
    ASSERT_NE(Card(), nullptr) << "the show outlives the ending scene";
    w.Frames(30);
    EXPECT_NE(Card(), nullptr) << "above the title until the player closes it";
    EXPECT_NE(w.E().Find("TitleMark"), nullptr);
}

TEST_F(AdPlacements, AdTitleWithoutOneTakesTheSlowFadeAndShowsNothing) {
    Open("ending");
    w.Frames(30);  // still loading
    w.Find("Ads").GetComponent<game::AdInterstitialEnd>()->AdTitle();
    // 110 frames are 1.83 s and the 20 after them make 2.17 s, so the two checks close in on a
    // switch at about two seconds.
    w.Frames(110);
    EXPECT_EQ(w.E().SceneName(), "ending");
    w.Frames(20);
    EXPECT_EQ(w.E().SceneName(), "title");
    // The end interstitial's load finishes during the slow fade, and still no card may appear:
    // what happens is settled when AdTitle is called, not when the title opens.
    w.Frames(120);
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(AdPlacements, FooterHideThenFooterShowBringsNothingBack) {
    Open("ending");
    w.Frames(90);
    ASSERT_NE(w.E().Find("HouseAdBannerBottom"), nullptr) << "a loaded banner appears";
    ASSERT_NE(w.E().Find("HouseAdBannerTop"), nullptr);
    auto* footer = w.Find("Ads").GetComponent<game::AdBannerFooter>();
    footer->FooterHide();
    w.Frames(1);
    footer->FooterShow();
    // Longer than a load, so a banner asked for again by FooterShow would be up by now.
    w.Frames(90);
    EXPECT_EQ(w.E().Find("HouseAdBannerBottom"), nullptr);
    EXPECT_NE(footer->bannerView, nullptr) << "the handle stays";
    EXPECT_EQ(Count("ads", "banner", game::settings::kFooterBannerUnit), 1) << "no new request";
    EXPECT_NE(w.E().Find("HouseAdBannerTop"), nullptr) << "the header is another banner";
}

// A full-screen ad covers the banners: those already up when it appears and those that finish
// loading after it.
TEST(AdCards, AFullScreenAdStaysAboveEveryBanner) {
    struct Case {
        const char* why;
        std::function<void(AdsWorld&)> showCard;
    } cases[] = {
        {"the background interstitial over a scene whose banners are up",
         [](AdsWorld& a) {
             a.Open("title");
             a.w.Frames(90);
             a.ReturnFromBackground();
             a.w.Frames(12);
         }},
        {"the end interstitial over the title, whose banners load after it",
         [](AdsWorld& a) {
             a.Open("ending");
             a.w.Frames(90);
             a.w.Find("Ads").GetComponent<game::AdInterstitialEnd>()->AdTitle();
             // Past the 0.3 s switch, so the title has just opened under the card. The next 90
             // frames let its banners load while the card is up.
             a.w.Frames(25);
             a.w.Frames(90);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AdsWorld a;
        // Takes the place of the plain title scene from the AdsWorld constructor, and so must come
        // before showCard opens it.
        a.w.AddScene("title", Scene("title", R"(
            {"name": "Load1", "active": false, "size": [1080, 1920], "image": {"color": "#000000"}},
            {"name": "Ads", "components": [{"class": "AdBannerFooter"}, {"class": "AdBannerHeader"},
                                           {"class": "AdInterstitialBG", "fields": {"Load1": "Load1"}}]})"));
        c.showCard(a);
        ASSERT_EQ(a.w.E().SceneName(), "title");
        ASSERT_NE(a.Card(), nullptr);
        // Gives the place among the root objects, where a later one is drawn over an earlier one.
        // Destroyed roots are passed over, as they may still be in the list.
        auto order = [&](const char* name) {
            const auto& roots = a.w.E().Roots();
            for (size_t i = 0; i < roots.size(); ++i)
                if (roots[i]->Name() == name && !roots[i]->IsDestroyed()) return static_cast<long>(i);
            return -1L;
        };
        // A missing banner gives -1, which any card would beat, so both banners must be found
        // before the orders are compared.
        ASSERT_NE(order("HouseAdBannerBottom"), -1);
        ASSERT_NE(order("HouseAdBannerTop"), -1);
        EXPECT_GT(order("HouseAdCard"), order("HouseAdBannerBottom")) << "drawn after, so above, the footer";
        EXPECT_GT(order("HouseAdCard"), order("HouseAdBannerTop"));
    }
}

TEST_F(AdPlacements, BannersGoWithTheirScene) {
    Open("ending");
    w.Frames(90);
    // The title of this world has no ad components, so a banner found there could only be left
    // over from the ending.
    w.E().LoadScene("title");
    w.Frames(2);
    EXPECT_EQ(w.E().Find("HouseAdBannerBottom"), nullptr);
    EXPECT_EQ(w.E().Find("HouseAdBannerTop"), nullptr);
}

TEST(BannerWidth, SafeAreaOrScreenOverTheDeviceScale) {
    // The width is the safe area's, or the screen's when that is 0, divided by the scale and cut
    // to a whole number: 1080 / 2.625 = 411.43 gives 411. In the third row the screen would have
    // given 540 instead of 500.
    struct Case {
        float safeArea, screen, scale;
        int width;
        const char* why;
    };
    const Case cases[] = {
        {1080, 1080, 2.625f, 411, "411.43 truncates"},
        {0, 1080, 2.625f, 411, "no safe area: the screen width"},
        {1000, 1080, 2.0f, 500, "the safe area wins when it has a width"},
        {1439, 1440, 3.5f, 411, "truncated towards zero, never rounded up"},
        {0, 720, 0, 720, "no scale reported: one pixel per unit, not a division by zero"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::BannerWidth(c.safeArea, c.screen, c.scale), c.width) << c.why;
}

TEST_F(AdPlacements, TheBannerWidthGoesToTheLogBeforeTheRequest) {
    // A safe area without width makes the banners fall back to the screen, 1080 / 2.625. The
    // device is set up before Open because the width is worked out when they ask.
    w.device.safeArea = {0, 0, 0, 0};
    w.device.screen = {1080, 1920};
    w.device.scale = 2.625f;
    Open("ending");
    w.Frames(1);  // the banners ask when they start
    const auto& lines = w.LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "requesting width: 411"), 2) << "one line per banner";
}

}  // namespace

namespace {

// The scene pieces other scenes include: sound as content, and working when included.
TEST(AdScenePieces, IncludedTogetherTheyLoadAndAsk) {
    // Runs on the shipped content folder, so the included parts are the real files and not copies
    // written for the test.
    TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
    w.AddScene("pieces", R"({"scene": "pieces", "objects": [
        {"include": "parts/managers.json"},
        {"include": "parts/ads_banner_header.json"},
        {"include": "parts/ads_banner_footer.json"},
        {"include": "parts/ads_video.json"},
        {"include": "parts/ads_interstitial_end.json"},
        {"include": "parts/ads_interstitial_background.json"}]})");
    w.Start("pieces");
    w.Frames(90);
    EXPECT_NE(w.E().Find("HouseAdBannerTop"), nullptr);
    EXPECT_NE(w.E().Find("HouseAdBannerBottom"), nullptr);
    // Counted before the pause below, so that nothing the return does can add to the total.
    EXPECT_EQ(w.ads.Records().size(), 5u) << "two banners, two interstitials, the video network's start";
    w.E().SetPaused(true);
    w.E().SetPaused(false);
    // The cover is found as a child of the included piece. Its being active shows that the piece's
    // own link to Load1 holds, and that the interstitial had loaded.
    EXPECT_TRUE(w.Find("AdInterstitialBG/Load1").ActiveSelf());
}

}  // namespace
