// A scene command wholly under an opaque one is left out: the window shows the same pixels as
// when everything is drawn, and the picture beneath is not loaded for it (a close-up over the
// room's view), but comes back as soon as anything of it shows again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/desktop.h"
#include "sdl_test_shot.h"

namespace {

// Each small scene is drawn twice into the one desktop window, first with everything drawn and
// then with hidden commands left out, and the pixels read back are compared. Both renderers share
// that window, so the first result has to be read before the second draws over it. A last part
// takes one renderer, with room for a single picture, through three frames and follows what it
// loads and keeps.
engine::DrawCommand Picture(engine::PictureId picture, engine::Rect dst) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Picture;
    c.picture = picture;
    c.dst = dst;
    return c;
}

TEST(HiddenCommands, AreLeftOutOnlyWhereNothingOfThemWouldShow) {
    std::string error;
    auto desktop = sdl::Desktop::Open({}, error);
    ASSERT_TRUE(desktop) << error;
    sdltest::ContentFolder content("hidden");
    // A cover must be opaque by its format, so the view and close-up have no alpha channel. The
    // glass has alpha 255 throughout and still hides nothing.
    content.WriteOpaquePng("art/view.png", 64, 64, 200, 40, 40);
    content.WriteOpaquePng("art/closeup.png", 64, 64, 40, 40, 200);
    content.WritePng("art/glass.png", 64, 64, 40, 200, 40, 255);  // opaque pixels, but an alpha channel
    content.WritePng("art/piece.png", 16, 16, 240, 240, 0);
    engine::Assets assets(content.Root());
    const engine::PictureId view = assets.Picture("art/view.png"), closeup = assets.Picture("art/closeup.png"),
                            glass = assets.Picture("art/glass.png"), piece = assets.Picture("art/piece.png");
    SDL_Renderer* renderer = desktop->GetWindow().Renderer();
    const screen::Letterbox box = desktop->GetWindow().CanvasBox();
    // At scale 0.5 one canvas unit is half a pixel: a width of 1079 ends at pixel 539.5, and a
    // shift of two units bares one pixel column. The expected counts hold only at this scale.
    ASSERT_EQ(box.scale, 0.5f) << "the cases are laid out for the default window";
    const engine::Rect viewRect{0, 260, 1080, 1080};

    struct Case {
        const char* what;
        std::vector<engine::DrawCommand> scene;
        int hidden;  // commands left out
    };
    engine::DrawCommand faded = Picture(closeup, viewRect);
    faded.tint.a = 0.5f;
    engine::DrawCommand half = Picture(closeup, viewRect);
    half.fill = 0.5f;
    // The square's diagonal is about 283 units, so turned about any point of itself it stays
    // within x 117 to 883 and y 317 to 1083, inside the close-up's 0 to 1080 and 260 to 1340.
    engine::DrawCommand turned = Picture(piece, {400, 600, 200, 200});
    turned.rotation = 30;
    // Only the left 540 of the view's 1080 units show. A close-up with the same clip covers all of
    // that, so the view counts as hidden.
    engine::DrawCommand clipped = Picture(view, viewRect);
    clipped.clip = {0, 260, 540, 1080};
    engine::DrawCommand solid;
    solid.dst = viewRect;
    solid.tint = {0.1f, 0.2f, 0.3f, 1};
    const Case cases[] = {
        {"a close-up over the view, the same rectangle", {Picture(view, viewRect), Picture(piece, {100, 400, 200, 200}),
                                                           Picture(closeup, viewRect)}, 2},
        {"an opaque solid over the view", {Picture(view, viewRect), solid}, 1},
        {"a turned piece well inside the close-up", {Picture(view, viewRect), turned, Picture(closeup, viewRect)}, 2},
        {"the close-up one unit short of the view's right edge (half a pixel: some rule may leave it)",
         {Picture(view, viewRect), Picture(closeup, {0, 260, 1079, 1080})}, 0},
        {"the close-up moved two units right: a pixel of the view shows", {Picture(view, viewRect), Picture(closeup, {2, 260, 1080, 1080})}, 0},
        {"a cover with an alpha channel", {Picture(view, viewRect), Picture(glass, viewRect)}, 0},
        {"a cover faded by its tint", {Picture(view, viewRect), faded}, 0},
        {"a cover filled half", {Picture(view, viewRect), half}, 0},
        {"the view and the close-up clipped to the same left half",
         {clipped, [&] { auto c = Picture(closeup, {0, 260, 1080, 1080}); c.clip = {0, 260, 540, 1080}; return c; }()}, 1},
        {"a piece drawn over the close-up stays", {Picture(view, viewRect), Picture(closeup, viewRect), Picture(piece, {100, 400, 200, 200})}, 1},
    };
    for (const Case& c : cases) {
        engine::DrawList list;
        list.scene = c.scene;
        list.screenSize = {540, 960};
        sdl::FrameRenderer all(renderer, desktop->Fonts(), desktop->Log());
        all.Reset(assets);
        // Partial redraw is off in both renderers, so that neither frame leans on what the window
        // showed before.
        all.SetPartialRedraw(false);
        all.SetLeaveOutHidden(false);
        all.DrawFrame(list, box);
        const auto want = sdltest::ReadWindow(renderer);

        sdl::FrameRenderer leaving(renderer, desktop->Fonts(), desktop->Log());
        leaving.Reset(assets);
        leaving.SetPartialRedraw(false);
        leaving.DrawFrame(list, box);
        EXPECT_EQ(leaving.Stats().hidden, c.hidden) << c.what;
        EXPECT_TRUE(sdltest::ReadWindow(renderer) == want) << c.what << ": the window differs from everything drawn";
        if (c.hidden > 0 && c.scene.front().picture == view) {
            // Each hidden command here has a picture of its own, so every one left out saves one
            // load: with view and piece under the close-up, 1 load plus 2 hidden equals the 3
            // loads of drawing everything.
            EXPECT_EQ(leaving.Pictures().Loads() + c.hidden, all.Pictures().Loads()) << c.what << ": the hidden pictures loaded";
        }
    }

    // A budget of one picture: the view under the close-up gives way, and loads again once the
    // close-up is gone.
    sdl::FrameRenderer frames(renderer, desktop->Fonts(), desktop->Log(), 64 * 64 * 4);
    frames.Reset(assets);
    frames.SetPartialRedraw(false);
    engine::DrawList list;
    list.screenSize = {540, 960};
    list.scene = {Picture(view, viewRect)};
    frames.DrawFrame(list, box);
    const auto viewShown = sdltest::ReadWindow(renderer);
    list.scene = {Picture(view, viewRect), Picture(closeup, viewRect)};
    frames.DrawFrame(list, box);
    EXPECT_EQ(frames.Pictures().TexturesHeld(), 1u) << "the hidden view is not kept beside the close-up";
    list.scene = {Picture(view, viewRect)};
    frames.DrawFrame(list, box);
    // One load for each frame: the view, the close-up that pushed it out, and the view again.
    EXPECT_EQ(frames.Pictures().Loads(), 3u);
    EXPECT_TRUE(sdltest::ReadWindow(renderer) == viewShown) << "the view came back as it was";
}

}  // namespace
