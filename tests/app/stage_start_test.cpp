// Started at a stage, the first frame already shows that stage, with the opening windows put
// away: no frame shows the first stage under the story window, nor loads their pictures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/headless_host.h"
#include "app/runner.h"

namespace {

std::set<std::string> PicturesDrawn(app::Runner& runner) {
    std::set<std::string> drawn;
    for (const auto& c : runner.Engine().Drawn().scene)
        if (c.kind == engine::DrawCommand::Kind::Picture) drawn.insert(runner.GetGame().Assets().PicturePath(c.picture));
    return drawn;
}

TEST(StageStart, TheFirstFrameShowsTheStage) {
    app::Options options;
    options.headless = true;
    options.stage = 84;
    options.scene = "room1";
    options.content = ROOMESCAPE_CONTENT_DIR;
    std::string errors;
    auto host = app::HeadlessHost::Create(options, errors);
    ASSERT_TRUE(host) << errors;
    auto runner = app::Runner::Open(app::Game::Check(options, errors), options, *host, errors);
    ASSERT_TRUE(runner) << errors;
    runner->Frame(1 / 60.f);
    ASSERT_TRUE(runner->Presented());
    const auto first = PicturesDrawn(*runner);
    for (int i = 0; i < 5; ++i) runner->Frame(1 / 60.f);
    EXPECT_EQ(first, PicturesDrawn(*runner)) << "the first frame showed other pictures than the stage's";
}

}  // namespace
