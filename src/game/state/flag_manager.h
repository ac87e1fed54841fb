// The two stores of all game state: FlagManager's 256 game flags and GdManager's 2 consent
// flags. The first of each to be created stays for the whole run; later copies remove
// themselves with their object.
#pragma once

#include <array>

#include "engine/class_info.h"
#include "game/state/singleton_component.h"

namespace game {

class FlagManager : public SingletonComponent<FlagManager> {
public:
    static constexpr int kCount = 256;
    static void Describe(engine::ClassInfo<FlagManager>& c);

    std::array<bool, kCount> flags{};

    void Awake() override;
    void ResetFlags() { flags = {}; }
};

class GdManager : public SingletonComponent<GdManager> {
public:
    static constexpr int kCount = 2;
    static void Describe(engine::ClassInfo<GdManager>& c);

    std::array<bool, kCount> flags{};

    void Awake() override;
    void ResetFlags() { flags = {}; }
};

}  // namespace game
