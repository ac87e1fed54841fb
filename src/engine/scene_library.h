// Scene files by name: each is read and checked completely once (every fault reported with
// file, JSON pointer, what was expected and what was found), then instantiated as often as the
// game loads it. Instantiating a checked scene cannot fail.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class Assets;
class ClassRegistry;
class Engine;
struct SceneData;

struct LoadFault {
    std::string file, pointer, expected, found;
    std::string Line() const;
};

class SceneLibrary {
public:
    // `fontFamilies` are the family names a text may ask for.
    SceneLibrary(Assets& assets, const ClassRegistry& classes, std::vector<std::string> fontFamilies = {"sans", "cjk"});
    ~SceneLibrary();

    // Reads and checks content/scenes/NAME.json; returns its faults (none: the scene is ready).
    std::vector<LoadFault> Check(const std::string& name);
    // Checks a scene given as JSON text, under a name and a file label used in messages.
    std::vector<LoadFault> CheckText(const std::string& name, const std::string& json, const std::string& file);
    bool IsReady(const std::string& name) const { return scenes_.count(name) > 0; }
    // Every scene file in the scenes folder (not the shared pieces below it).
    std::vector<std::string> SceneFiles() const;

    std::vector<std::unique_ptr<GameObject>> Instantiate(const std::string& name, Engine& engine) const;

private:
    Assets& assets_;
    const ClassRegistry& classes_;
    std::vector<std::string> fontFamilies_;
    std::map<std::string, std::unique_ptr<SceneData>> scenes_;
};

}  // namespace engine
