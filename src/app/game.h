// One run of the game on given platform services: the content folder, the game's classes, the
// checked scenes and the engine, started in the splash scene (or the scene the options name).
//
//   std::string errors;
//   auto game = app::Game::Check(options, errors);     // null: broken content, one line a fault
//   if (!game || !game->Open(options, services, errors)) { std::cerr << errors; return 1; }
//   game->Frame(1 / 60.f);                             // once per frame, from app::Runner
#pragma once

#include <functional>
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
    // Check reads and checks every scene file and needs no platform, so it may run on another
    // thread while the window opens: on any fault, `errors` gets one line per fault and the
    // result is null. Open then opens the first scene on the platform's services.
    // The first scene is checked before the others; `firstChecked` (when given) hears of it
    // then, with the content as far as that scene names it, so its pictures can be read early.
    static std::unique_ptr<Game> Check(const Options& options, std::string& errors,
                                       const std::function<void(const engine::Assets&)>& firstChecked = {});
    bool Open(const Options& options, engine::Services services, std::string& errors);
    // Check for the first scene alone, so that it can open sooner; CheckOthers then reads and
    // checks the rest, which must happen before any scene but the first can load.
    static std::unique_ptr<Game> CheckFirst(const Options& options, std::string& errors,
                                            const std::function<void(const engine::Assets&)>& firstChecked = {});
    // The scenes not checked yet: one line per fault and their count, empty when all are sound.
    std::string CheckOthers();
    bool AllChecked() const { return othersChecked_; }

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
    std::optional<int> pendingStage_;  // applied once the first frame has started the room, before it shows
    std::string first_;
    bool othersChecked_ = false;
};

}  // namespace app
