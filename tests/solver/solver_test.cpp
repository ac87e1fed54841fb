// The solver on a copy of the room with one hot spot that the design keeps out of reach: the
// capsule machine reachable from the desk before the turn-latch opens lets the crank and the
// first coin both be spent without opening the latch, and the search must find that dead end
// and the taps that lead into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "app/headless_host.h"
#include "engine/class_info.h"
#include "game/register_classes.h"
#include "solver/room_explorer.h"

namespace {

namespace fs = std::filesystem;

// A content folder that is the built one but for the room scene, which `edit` changes.
struct EditedContent {
    fs::path root;
    explicit EditedContent(const std::function<void(nlohmann::json&)>& edit) {
        root = fs::temp_directory_path() / ("roomescape-solver-" + std::to_string(std::random_device{}()));
        const fs::path built = ROOMESCAPE_CONTENT_DIR;
        fs::create_directories(root / "scenes");
        for (const auto& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(built / "scenes"))
            if (entry.path().filename() != "room1.json")
                fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
        nlohmann::json room;
        std::ifstream(built / "scenes" / "room1.json") >> room;
        edit(room);
        std::ofstream(root / "scenes" / "room1.json") << room.dump();
    }
    ~EditedContent() { fs::remove_all(root); }
};

nlohmann::json* FindObject(nlohmann::json& list, const std::string& path) {
    auto slash = path.find('/');
    for (auto& o : list) {
        if (!o.contains("name") || o["name"] != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return &o;
        if (o.contains("children")) return FindObject(o["children"], path.substr(slash + 1));
    }
    return nullptr;
}

TEST(Solver, FindsTheDeadEndOfACapsuleMachineReachableBeforeTheLatch) {
    EditedContent content([](nlohmann::json& room) {
        nlohmann::json* desk = FindObject(room["objects"], "Room/View/PanelRooms/S021");
        ASSERT_NE(desk, nullptr);
        (*desk)["children"].push_back({{"name", "CapsuleShortcut"},
                                       {"pos", {300, -350}},
                                       {"size", {160, 160}},
                                       {"button", {{"onClick", {"Room/Controller:Moves.Idou06zorl"}}}}});
    });
    app::Options options;
    options.scene = "room1";
    options.content = content.root.string();
    std::string errors;
    auto host = app::HeadlessHost::Create(options, errors);
    ASSERT_TRUE(host->Start(errors)) << errors;

    auto clues = solver::ReadLockClues(options.content, errors);
    ASSERT_EQ(errors, "");
    solver::Report report = solver::Explore(*host->GetRunner(), host->Audio(), clues, {});
    EXPECT_FALSE(report.truncated);
    EXPECT_TRUE(report.ending1);
    EXPECT_TRUE(report.ending2) << "still reachable from a new game";
    ASSERT_GT(report.deadEndCount, 0u);
    RecordProperty("dead_ends", std::to_string(report.deadEndCount));
    ASSERT_FALSE(report.deadEnds.empty());
    std::string text = solver::Describe(report);
    EXPECT_NE(text.find("CapsuleShortcut"), std::string::npos) << "the path goes through the added hot spot:\n" << text;
    bool throughShortcut = false;
    for (const auto& step : report.deadEnds.front())
        throughShortcut = throughShortcut || step.move.control.find("CapsuleShortcut") != std::string::npos;
    EXPECT_TRUE(throughShortcut) << text.substr(0, 3000);
}

// A name the game does not register would leave that window's controls in the search.
TEST(Solver, LeavesOutOnlyClassesTheGameHas) {
    engine::ClassRegistry classes;
    game::RegisterGameClasses(classes);
    for (const auto& name : solver::WindowClasses()) EXPECT_NE(classes.Find(name), nullptr) << name;
}

}  // namespace
