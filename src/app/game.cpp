#include "app/game.h"

#include <algorithm>

#include "engine/game_object.h"
#include "game/register_classes.h"
#include "game/room/strips.h"
#include "game/state/progress_store.h"

#ifndef ROOMESCAPE_CONTENT_DIR
// Used when the build defines no folder; a relative path, so it depends on the working directory.
#define ROOMESCAPE_CONTENT_DIR "content"
#endif

namespace app {

std::string ContentFolder(const Options& options) {
    return options.content.empty() ? std::string(ROOMESCAPE_CONTENT_DIR) : options.content;
}

namespace {

// Hands back its argument so that registration can happen inside the constructor's initialiser
// list, before the scene library receives the registry.
engine::ClassRegistry& Registered(engine::ClassRegistry& registry) {
    game::RegisterGameClasses(registry);
    return registry;
}

}  // namespace

// Members are initialised in the order the class declares them, so assets_ and classes_ must be
// declared before scenes_.
Game::Game(const std::string& contentFolder) : assets_(contentFolder), scenes_(assets_, Registered(classes_)) {}

namespace {

// The faults of these scenes, one line each, and their count; empty when all are sound.
// `first`, when it is among them, is checked before the others, and `firstChecked` called once
// it proves sound.
std::string FaultReport(engine::SceneLibrary& scenes, std::vector<std::string> names, const std::string& first = {},
                        const std::function<void()>& firstChecked = {}) {
    // Moves `first` to the front and keeps the others in order: a, b, c with first b becomes b, a,
    // c.
    if (auto it = std::find(names.begin(), names.end(), first); it != names.end()) std::rotate(names.begin(), it, it + 1);
    std::string report;
    size_t count = 0;
    for (const auto& name : names) {
        for (const auto& fault : scenes.Check(name)) {
            report += fault.Line() + "\n";
            ++count;
        }
        // As `first` was moved to the front, the count here covers its own faults alone.
        if (name == first && count == 0 && firstChecked) firstChecked();
    }
    if (count > 0) report += std::to_string(count) + (count == 1 ? " fault" : " faults") + " in the scene files\n";
    return report;
}

}  // namespace

std::unique_ptr<Game> Game::Check(const Options& options, std::string& errors,
                                  const std::function<void(const engine::Assets&)>& firstChecked) {
    std::unique_ptr<Game> game(new Game(ContentFolder(options)));
    game->assets_.JudgeFiles(!options.contentNamesMediaOnly);
    game->first_ = options.scene.empty() ? kSplashScene : options.scene;
    game->othersChecked_ = true;
    std::function<void()> told;
    if (firstChecked) told = [&] { firstChecked(game->assets_); };
    const auto files = game->scenes_.SceneFiles();
    if (files.empty()) {
        errors = "no scene files found in the content folder\n";
        return nullptr;
    }
    errors = FaultReport(game->scenes_, files, game->first_, told);
    if (!errors.empty()) return nullptr;
    if (!game->scenes_.IsReady(game->first_)) {
        errors = "no scene named \"" + game->first_ + "\"\n";
        return nullptr;
    }
    return game;
}

std::unique_ptr<Game> Game::CheckFirst(const Options& options, std::string& errors,
                                       const std::function<void(const engine::Assets&)>& firstChecked) {
    std::unique_ptr<Game> game(new Game(ContentFolder(options)));
    game->assets_.JudgeFiles(!options.contentNamesMediaOnly);
    game->first_ = options.scene.empty() ? kSplashScene : options.scene;
    const auto files = game->scenes_.SceneFiles();
    if (files.empty()) {
        errors = "no scene files found in the content folder\n";
        return nullptr;
    }
    if (std::find(files.begin(), files.end(), game->first_) == files.end()) {
        errors = "no scene named \"" + game->first_ + "\"\n";
        return nullptr;
    }
    errors = FaultReport(game->scenes_, {game->first_});
    if (!errors.empty()) return nullptr;
    if (firstChecked) firstChecked(game->assets_);
    return game;
}

std::string Game::CheckOthers() {
    if (othersChecked_) return {};
    // Set before the check runs, so a second call returns an empty report even if the first found
    // faults; the caller must keep that first answer.
    othersChecked_ = true;
    auto files = scenes_.SceneFiles();
    std::erase(files, first_);
    return FaultReport(scenes_, files);
}

bool Game::Open(const Options& options, engine::Services services, std::string& errors) {
    const std::string first = options.scene.empty() ? kSplashScene : options.scene;
    if (!services.ads) {
        houseAds_ = std::make_unique<ads::HouseAds>();
        services.ads = houseAds_.get();
    }
    engine_ = std::make_unique<engine::Engine>(services, classes_, scenes_, assets_);
    auto& e = *engine_;
    // Loaded at once, because the stage test below searches the scene's objects.
    e.LoadSceneNow(first);
    // Started elsewhere than the splash: bring the consent flags in as the splash would.
    if (first != kSplashScene) game::LoadConsentFlags();
    if (options.stage) {
        if (!e.FindByName("PanelRooms")) {
            errors = "--stage: scene \"" + first + "\" has no stage strip PanelRooms\n";
            return false;
        }
        pendingStage_ = options.stage;
    }
    return true;
}

void Game::Frame(float deltaTime) {
    engine_->RunFrame(deltaTime);
    if (pendingStage_) {
        game::room::ShowStage(engine_->FindByName("PanelRooms"), *pendingStage_);
        pendingStage_.reset();
        // The stage asked for is what shows: a new game's opening windows are put away (out
        // of sight only; the save does not hear of it).
        for (const char* window : {"StoryWindow", "HowtoWindow"})
            if (engine::GameObject* w = engine_->FindByName(window)) w->SetActive(false);
        // The first frame shows the stage already: drawn as the room started, it showed the
        // first stage under the story window for a frame, and held their pictures beside the
        // stage's own.
        engine_->Redraw();
    }
}

}  // namespace app
