// A frame redrawn only where it changed shows the same pixels as one drawn whole: a player's
// first minute (the splash, the title with its offline blinker, a new game's story typing in,
// the room's windows closed, views and a close-up) are played on the desktop back end, and
// every frame it presents is set against the same draw list drawn whole, every command of it
// (none left out as hidden under an opaque one), by a second renderer on the same window. Fades and new views, which change the whole window, come between the
// small changes, so frames drawn straight to the window and kept frames filled again after
// them are compared too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/sdl_host.h"
#include "sdl_test_shot.h"

namespace {

// Each frame the game draws is read back from the window before it is shown, then the same
// draw list is drawn whole by a second renderer and read back too.
class ComparingHost : public app::ForwardingHost {
public:
    explicit ComparingHost(app::SdlHost& host) : ForwardingHost(host), host_(host) {}
    ~ComparingHost() override {
        host_.Desktop().WhenDrawn(nullptr);
        if (aside_) SDL_DestroyTexture(aside_);
    }

    bool Start(std::string& errors) override {
        whole_.reset();
        if (!ForwardingHost::Start(errors)) return false;
        sdl::Desktop& desktop = host_.Desktop();
        whole_ = std::make_unique<sdl::FrameRenderer>(desktop.GetWindow().Renderer(), desktop.Fonts(), desktop.Log());
        whole_->Reset(Running()->Assets());
        whole_->SetPartialRedraw(false);
        whole_->SetLeaveOutHidden(false);  // and every command drawn, even under an opaque one
        desktop.WhenDrawn([this] { Compare(); });
        return true;
    }

    int presented_ = 0;
    int worst_ = 0;  // the largest difference of one channel of one pixel
    std::string where_;
    std::map<std::string, int> small_;  // presented frames that redrew under 2 % of the window, per scene
    int direct_ = 0, refilled_ = 0;     // frames drawn straight to the window; kept frames filled again after one
    int inWindow_ = 0;                  // frames whose window kept the last one

private:
    void Compare() {
        if (!whole_ || !host_.GetRunner()) return;
        ++presented_;
        sdl::Desktop& desktop = host_.Desktop();
        const sdl::FrameStats& partial = desktop.Renderer().Stats();
        direct_ += partial.direct;
        refilled_ += partial.refilled;
        SDL_Renderer* renderer = desktop.GetWindow().Renderer();
        const auto got = sdltest::ReadWindow(renderer);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // Where the window itself keeps the frame, the whole redraw goes to a texture aside:
        // drawn over the window it would mend what the next frame failed to draw.
        const bool aside = desktop.Renderer().KeepsFrameInWindow();
        if (aside) {
            if (!aside_ || asideW_ != w || asideH_ != h) {
                if (aside_) SDL_DestroyTexture(aside_);
                aside_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
                asideW_ = w, asideH_ = h;
            }
            ASSERT_TRUE(aside_) << SDL_GetError();
            SDL_SetRenderTarget(renderer, aside_);
        }
        whole_->DrawFrame(host_.GetRunner()->Engine().Drawn(), desktop.GetWindow().CanvasBox());
        const auto want = sdltest::ReadWindow(renderer);
        if (aside) SDL_SetRenderTarget(renderer, nullptr);
        inWindow_ += aside;
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        size_t at = 0, differ = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i] == want[i]) continue;
            ++differ;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((got[i] >> shift) & 0xFF) - static_cast<int>((want[i] >> shift) & 0xFF));
                if (d > worst) worst = d, at = i;
            }
        }
        if (worst > worst_) {
            worst_ = worst;
            where_ = "presented frame " + std::to_string(presented_) + " in " + host_.GetRunner()->Engine().SceneName() +
                     (partial.direct ? " (drawn straight to the window)" : partial.refilled ? " (kept frame filled again)" : "") +
                     ", pixel (" + std::to_string(at % static_cast<size_t>(w)) + ", " +
                     std::to_string(at / static_cast<size_t>(w)) + "), " + std::to_string(differ) + " pixels differ";
        }
        if (partial.pixels * 50 < static_cast<long>(w) * h) ++small_[host_.GetRunner()->Engine().SceneName()];
    }

    app::SdlHost& host_;
    std::unique_ptr<sdl::FrameRenderer> whole_;
    SDL_Texture* aside_ = nullptr;
    int asideW_ = 0, asideH_ = 0;
};

constexpr const char* kSession = R"(store gd000 1
start
wait until scene title within 5s
network off
wait 2s
press MovesTitle.NewScene
wait until scene room1 within 5s
wait 3s
press MovesWindow.CloseStory
press MovesWindow.CloseHowtoplay
wait 1s
press Moves.STAGE002
wait 0.5s
press Moves.Idou01zorl
wait 0.5s
press Moves.Item2get1zorl
wait 1s
press ItemWaku.ITEM_CLOSE
wait 0.5s
)";

TEST(PartialRedraw, ShowsWhatAWholeRedrawShows) {
    struct Case {
        const char* driver;
        // SDL's software scaler rounds a clipped source rectangle to whole texels, so a scaled
        // picture redrawn in part samples a shade apart; a missed change is far more than that.
        int tolerance;
        // The software renderer draws into the window's own surface, which keeps the frame;
        // OpenGL keeps it in a render target here (off screen, there is no partial present).
        bool inWindow;
    } cases[] = {{"software", 32, true}, {"", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("renderer: ") + (*c.driver ? c.driver : "SDL's own pick"));
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.driver);
        std::string error;
        auto host = app::SdlHost::Create(app::Options{}, error);
        ASSERT_TRUE(host) << error;
        ComparingHost comparing(*host);
        std::ostringstream out;
        EXPECT_EQ(app::RunScriptText(comparing, kSession, "session", out), 0) << out.str();
        EXPECT_GT(comparing.presented_, 200) << "the session moves most of the time";
        EXPECT_LE(comparing.worst_, c.tolerance) << "worst at " << comparing.where_;
        // The point of it: the splash's logo and the story typing in redraw a small part.
        EXPECT_GT(comparing.small_["splash"], 50);
        EXPECT_GT(comparing.small_["room1"], 50);
        // Fades and new views change the whole window between them: drawn straight to it, and
        // the kept frame filled again when small changes come back.
        EXPECT_GT(comparing.direct_, 20);
        EXPECT_GT(comparing.refilled_, 2);
        EXPECT_EQ(comparing.inWindow_ > 0, c.inWindow);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
}

}  // namespace
