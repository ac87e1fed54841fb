// One run of the game on given platform services: the content folder, the game's classes, the
// checked scenes and the engine, started in the splash scene (or the scene the options name).
//
//   std::string errors;
//   auto game = app::Game::Start(options, services, errors);
//   if (!game) { std::cerr << errors; return 1; }
//   while (...) game->Frame(1 / 60.f);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/assets.h"
#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "platform/ads/house_ads.h"

namespace app {

// The scene the app opens first; nothing loads it by name.
inline constexpr const char* kSplashScene = "splash";

// The content folder the build assembled, unless the options name another.
std::string ContentFolder(const Options& options);

class Game {
public:
    // Checks every scene file first: on any fault, `errors` gets one line per fault and the
    // result is null. Then opens the first scene.
    static std::unique_ptr<Game> Start(const Options& options, engine::Services services, std::string& errors);

    engine::Engine& Engine() { return *engine_; }
    engine::Assets& Assets() { return assets_; }
    const engine::Assets& Assets() const { return assets_; }
    // The house-ad stand-ins, when the platform brought no ad networks of its own.
    ads::HouseAds* HouseAds() { return houseAds_.get(); }
    void Frame(float deltaTime);

private:
    Game(const std::string& contentFolder);

    engine::Assets assets_;
    engine::ClassRegistry classes_;
    engine::SceneLibrary scenes_;
    std::unique_ptr<ads::HouseAds> houseAds_;  // outlives the engine, whose scenes hold ad handles
    std::unique_ptr<engine::Engine> engine_;
    std::optional<int> pendingStage_;  // applied after the first frame, once the room has started
};

// Checks every scene file under `contentFolder`; one line per fault, empty when all are sound.
std::string CheckScenes(engine::SceneLibrary& scenes);

}  // namespace app
