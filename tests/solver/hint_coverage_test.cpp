// The hint proof on the real room: the room's own chain helps everywhere, and a chain with one
// fault put into a step (a road it no longer guards, a way out that never shows, a step that leads
// away from the nearest ending) is caught with the step named and the taps that lead there. The
// room is explored once; the faults are put into the live steps between the checks.
#include <gtest/gtest.h>

#include <functional>

#include "app/game.h"
#include "app/headless_host.h"
#include "engine/engine.h"
#include "game/screens/room_hints.h"
#include "solver/hint_coverage.h"
#include "solver/room_explorer.h"

namespace {

game::HintStep& StepNamed(app::Game& game, const std::string& id) {
    for (const auto& child : game.Engine().Find("Room/HintSteps")->Children())
        if (auto* step = child->GetComponent<game::HintStep>(); step && step->Id == id) return *step;
    throw std::runtime_error("no hint step " + id);
}

TEST(SolverHints, TheRoomsHintsHelpEverywhereAndABrokenStepIsFound) {
    app::Options options;
    options.scene = "room1";
    std::string errors;
    auto host = app::HeadlessHost::Create(options, errors);
    ASSERT_TRUE(host && host->Start(errors)) << errors;
    app::Game* game = host->Running();
    auto clues = solver::ReadLockClues(app::ContentFolder(options), errors);
    ASSERT_EQ(errors, "");
    solver::StateGraph graph;
    auto report = solver::Explore(*host->GetRunner(), host->Audio(), clues, {}, &graph);
    ASSERT_FALSE(report.truncated);

    auto sound = solver::CheckHints(*game, graph);
    EXPECT_GT(sound.states, 0u);
    EXPECT_EQ(sound.without, 0u) << solver::Describe(sound);
    EXPECT_TRUE(sound.neverShown.empty()) << solver::Describe(sound);

    struct Case {
        const char* step;
        std::function<void(game::HintStep&)> fault;
        const char* reported;
        const char* why;
    } cases[] = {
        {"latch-crank", [](game::HintStep& s) { s.Unless.clear(); },
         "the hint \"latch-crank\" cannot be taken from here",
         "with the crank handle in the winch nobody can turn the latch with it"},
        {"way-out-golden-key", [](game::HintStep& s) { s.Unless = {80}; }, "no hint",
         "with the golden key in hand no step would apply"},
        {"way-out-door-key", [](game::HintStep& s) { s.Does = {"Moves.Item1use1zorl with 1.2"}; },
         "the hint \"way-out-door-key\" can be taken but brings no ending closer",
         "the wardrobe takes the door key, but the exit door is the nearer ending"},
    };
    for (const auto& c : cases) {
        auto& step = StepNamed(*game, c.step);
        const auto unless = step.Unless;
        const auto does = step.Does;
        c.fault(step);
        auto broken = solver::CheckHints(*game, graph);
        step.Unless = unless;
        step.Does = does;
        EXPECT_GT(broken.without, 0u) << c.why;
        ASSERT_FALSE(broken.examples.empty()) << c.why;
        EXPECT_EQ(broken.examples[0].what.rfind(c.reported, 0), 0u) << c.why << ": " << broken.examples[0].what;
        EXPECT_FALSE(broken.examples[0].path.empty()) << c.why;
    }
}

}  // namespace
