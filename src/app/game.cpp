#include "app/game.h"

#include "engine/game_object.h"
#include "game/register_classes.h"
#include "game/state/progress_store.h"

#ifndef ROOMESCAPE_CONTENT_DIR
#define ROOMESCAPE_CONTENT_DIR "content"
#endif

namespace app {

std::string ContentFolder(const Options& options) {
    return options.content.empty() ? std::string(ROOMESCAPE_CONTENT_DIR) : options.content;
}

namespace {

engine::ClassRegistry& Registered(engine::ClassRegistry& registry) {
    game::RegisterGameClasses(registry);
    return registry;
}

}  // namespace

Game::Game(const std::string& contentFolder) : assets_(contentFolder), scenes_(assets_, Registered(classes_)) {}

std::string CheckScenes(engine::SceneLibrary& scenes) {
    std::string report;
    size_t count = 0;
    auto files = scenes.SceneFiles();
    if (files.empty()) return "no scene files found in the content folder\n";
    for (const auto& name : files) {
        for (const auto& fault : scenes.Check(name)) {
            report += fault.Line() + "\n";
            ++count;
        }
    }
    if (count > 0) report += std::to_string(count) + (count == 1 ? " fault" : " faults") + " in the scene files\n";
    return report;
}

std::unique_ptr<Game> Game::Start(const Options& options, engine::Services services, std::string& errors) {
    std::unique_ptr<Game> game(new Game(ContentFolder(options)));
    errors = CheckScenes(game->scenes_);
    if (!errors.empty()) return nullptr;

    const std::string first = options.scene.empty() ? kSplashScene : options.scene;
    if (!game->scenes_.IsReady(first)) {
        errors = "no scene named \"" + first + "\"\n";
        return nullptr;
    }
    if (!services.ads) {
        game->houseAds_ = std::make_unique<ads::HouseAds>();
        services.ads = game->houseAds_.get();
    }
    game->engine_ = std::make_unique<engine::Engine>(services, game->classes_, game->scenes_, game->assets_);
    auto& e = *game->engine_;
    e.LoadSceneNow(first);
    // Started elsewhere than the splash: bring the consent flags in as the splash would.
    if (first != kSplashScene) game::LoadConsentFlags();
    if (options.stage) {
        if (!e.FindByName("PanelRooms")) {
            errors = "--stage: scene \"" + first + "\" has no stage strip PanelRooms\n";
            return nullptr;
        }
        game->pendingStage_ = options.stage;
    }
    return game;
}

void Game::Frame(float deltaTime) {
    engine_->RunFrame(deltaTime);
    if (pendingStage_) {
        if (engine::GameObject* strip = engine_->FindByName("PanelRooms"))
            strip->SetLocalPosition({-2500.0f * static_cast<float>(*pendingStage_ - 1), 0, 0});
        pendingStage_.reset();
    }
}

}  // namespace app
