// Checking the content before a start: the first scene goes first, and whoever waits for its
// pictures hears of them before the other scenes are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "app/headless_host.h"
#include "app/runner.h"
#include "platform/sdl/sdl_test_files.h"

namespace {

// Gives the smallest scene these tests need, one object with one picture. For "ending" and
// "art/title.png" the object's image becomes {"picture": "art/title.png"}. Both strings go into
// the JSON unescaped, so they must hold no quotes or backslashes.
std::string SceneWithPicture(const std::string& name, const std::string& picture) {
    return R"({"scene": ")" + name + R"(", "objects": [{"name": "Art", "size": [100, 100], "image": {"picture": ")" +
           picture + R"("}}]})";
}

TEST(GameCheck, TheFirstSceneIsCheckedFirstAndItsPicturesAreToldBeforeTheRest) {
    sdltest::ContentFolder content("check");
    content.WritePng("art/logo.png", 4, 4, 255, 255, 255);
    content.WritePng("art/title.png", 4, 4, 0, 0, 0);
    // "ending" sorts before "splash": the order of the files is not the order of the checks.
    content.Write("scenes/ending.json", SceneWithPicture("ending", "art/title.png"));
    content.Write("scenes/splash.json", SceneWithPicture("splash", "art/logo.png"));
    app::Options options;
    options.content = content.Root().string();

    std::vector<std::vector<std::string>> told;
    std::string errors;
    // The paths are copied inside the callback because the moment counts: had ending.json been
    // read by then, art/title.png would be in the list too. Each call adds one entry, so the size
    // of told is the number of calls.
    auto game = app::Game::Check(options, errors, [&](const engine::Assets& assets) {
        std::vector<std::string> paths;
        for (size_t i = 0; i < assets.PictureCount(); ++i)
            paths.push_back(assets.PicturePath(engine::PictureId{static_cast<int>(i)}));
        told.push_back(paths);
    });
    ASSERT_TRUE(game) << errors;
    // Guards told[0] below, and shows that the later scenes bring no second call.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::vector<std::string>{"art/logo.png"}) << "only the splash had been read";

    // A fault in the first scene: nobody is told, and the check fails as before.
    content.Write("scenes/splash.json", SceneWithPicture("splash", "art/missing.png"));
    told.clear();
    // An empty entry is enough here, as only whether the callback ran is of interest.
    EXPECT_FALSE(app::Game::Check(options, errors, [&](const engine::Assets&) { told.push_back({}); }));
    EXPECT_TRUE(told.empty());
    EXPECT_NE(errors.find("art/missing.png"), std::string::npos) << errors;
}

// The missing picture in ending.json works as a probe: its fault can appear only once that scene
// has been read. It must be absent after CheckFirst and after the first frame, and present after
// the second.
TEST(GameCheck, OpenedOnItsFirstSceneAloneTheOthersAreCheckedBeforeTheSecondFrame) {
    sdltest::ContentFolder content("check-first");
    content.WritePng("art/logo.png", 4, 4, 255, 255, 255);
    content.Write("scenes/splash.json", SceneWithPicture("splash", "art/logo.png"));
    content.Write("scenes/ending.json", SceneWithPicture("ending", "art/missing.png"));
    app::Options options;
    options.headless = true;
    options.content = content.Root().string();

    std::string errors;
    auto game = app::Game::CheckFirst(options, errors);
    ASSERT_TRUE(game) << "the broken scene is not read yet: " << errors;
    EXPECT_FALSE(game->AllChecked());
    auto host = app::HeadlessHost::Create(options, errors);
    // The runner takes the game over, so from here on its state is asked of the runner. The host
    // is only lent and is declared first, which makes it outlive the runner.
    auto runner = app::Runner::Open(std::move(game), options, *host, errors);
    ASSERT_TRUE(runner) << errors;

    runner->Frame(1 / 60.f);
    EXPECT_TRUE(runner->Presented()) << "the first scene shows";
    EXPECT_FALSE(runner->QuitRequested());
    // The check comes before the picture in this frame: the fault ends the game and nothing more
    // is presented.
    runner->Frame(1 / 60.f);
    EXPECT_TRUE(runner->QuitRequested()) << "broken content stops the game";
    EXPECT_FALSE(runner->Presented());
    EXPECT_NE(runner->CheckContent().find("art/missing.png"), std::string::npos) << runner->CheckContent();
    EXPECT_NE(runner->CheckContent().find("1 fault in the scene files"), std::string::npos);

    // A first scene that is missing or broken is refused at once, as by the full check.
    options.scene = "title";
    EXPECT_FALSE(app::Game::CheckFirst(options, errors));
    // The comparison is exact, so the fault in ending.json must not be reported along with the
    // unknown scene.
    EXPECT_EQ(errors, "no scene named \"title\"\n");
    // The same broken scene that went unnoticed until the second frame is now the first one, so
    // opening fails at once.
    options.scene = "ending";
    EXPECT_FALSE(app::Game::CheckFirst(options, errors));
    EXPECT_NE(errors.find("art/missing.png"), std::string::npos) << errors;
}

// A back end whose content beyond the first scene arrives late, as a browser page's does.
class LateContent : public app::Backend {
public:
    // Keeps a reference, not a copy, so the inner back end must outlive this one.
    explicit LateContent(app::Backend& inner) : inner_(inner) {}
    bool arrived = false;

    // The one answer given here instead of by the inner back end. The test sets the switch between
    // frames to decide when the rest counts as arrived.
    bool ContentArrived() override { return arrived; }
    engine::Services Services() override { return inner_.Services(); }
    void ForceNetwork(bool reachable) override { inner_.ForceNetwork(reachable); }
    void ForceLanguage(engine::Language language) override { inner_.ForceLanguage(language); }
    bool Input(engine::Engine& engine) override { return inner_.Input(engine); }
    bool InBackground() const override { return inner_.InBackground(); }
    void Present(const engine::Engine& engine) override { inner_.Present(engine); }
    bool TakeRedraw() override { return inner_.TakeRedraw(); }
    bool QuitRequested() const override { return inner_.QuitRequested(); }
    void NewGame(const engine::Assets& assets) override { inner_.NewGame(assets); }

private:
    app::Backend& inner_;
};

TEST(GameCheck, TheOtherScenesAreCheckedOnlyOnceTheyHaveArrivedAndTheGameWaitsForThem) {
    sdltest::ContentFolder content("check-late");
    content.WritePng("art/logo.png", 4, 4, 255, 255, 255);
    content.Write("scenes/splash.json", SceneWithPicture("splash", "art/logo.png"));
    app::Options options;
    options.headless = true;
    options.content = content.Root().string();

    std::string errors;
    auto host = app::HeadlessHost::Create(options, errors);
    ASSERT_TRUE(host) << errors;
    // Declared after the host it wraps and before the runner that uses it, so they are destroyed
    // in the reverse of that order.
    LateContent late(*host);
    auto runner = app::Runner::Open(app::Game::CheckFirst(options, errors), options, late, errors);
    ASSERT_TRUE(runner) << errors;
    runner->Frame(1 / 60.f);
    ASSERT_TRUE(runner->Presented()) << "the first scene shows before the rest is there";
    // Taken after the first frame, whose own step may have moved the clock.
    const double shownAt = runner->Engine().Time().time;
    for (int i = 0; i < 10; ++i) runner->Frame(1 / 60.f);
    EXPECT_FALSE(runner->QuitRequested()) << "nothing is checked while the rest is on its way";
    EXPECT_FALSE(runner->GetGame().AllChecked());
    // Ten frames of 1/60 s would add about 0.17 s if the game ran. Exact equality is right for the
    // doubles, because no step at all may be added.
    EXPECT_EQ(runner->Engine().Time().time, shownAt) << "the game waits: no time passes in it";

    // The rest arrives with a fault in it: checked now, and the game stops.
    content.Write("scenes/ending.json", SceneWithPicture("ending", "art/missing.png"));
    late.arrived = true;
    runner->Frame(1 / 60.f);
    EXPECT_TRUE(runner->QuitRequested()) << "the late scene was checked";
    EXPECT_NE(runner->CheckContent().find("art/missing.png"), std::string::npos) << runner->CheckContent();
}

}  // namespace
