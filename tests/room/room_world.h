// The room's handlers on a small fixture scene (tests/data/room_logic/scenes/logic.json) with
// just the objects they drive, loaded through the real scene loader so every binding by name is
// checked. Helpers set flags, call handlers by class and name, and read back the stage, the
// close-up and the sound numbers played since the last look.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/state/flag_manager.h"
#include "support/test_world.h"

namespace room_testing {

inline const char* const kRoomData = ROOMESCAPE_TEST_DATA_DIR "/room_logic";

class RoomWorld {
public:
    RoomWorld() : w_({}, kRoomData) {
        for (const char* scene : {"logic", "ending1", "ending2"})
            for (const auto& fault : w_.Scenes().Check(scene)) ADD_FAILURE() << fault.Line();
    }

    // Loads the room with these flags already set (as a continued game would have them).
    void Start(std::initializer_list<int> flags = {}) {
        w_.Start("logic");
        SetFlags(flags);
        Reload();
    }
    // Enters the room anew with the flags as they are, as after a continue.
    // The flags live on in the kept FlagManager; the room's components are created afresh.
    void Reload() {
        w_.E().LoadScene("logic");
        w_.Frames(1);
        Sounds();
    }

    bool& F(int n) { return game::FlagManager::Instance()->flags.at(static_cast<size_t>(n)); }
    void SetFlags(std::initializer_list<int> flags) {
        for (int n : flags) F(n) = true;
    }
    std::vector<int> SetFlagList() {
        std::vector<int> set;
        for (int n = 0; n < game::FlagManager::kCount; ++n)
            if (F(n)) set.push_back(n);
        return set;
    }

    // Calls handler `handler` of the component of class `cls` on the object at `path`.
    void Call(const std::string& path, const std::string& cls, const std::string& handler) {
        engine::GameObject& o = w_.Find(path);
        for (const auto& c : o.Components()) {
            if (!c->Class() || c->Class()->Name() != cls) continue;
            const engine::Handler* h = c->Class()->FindHandler(handler);
            ASSERT_NE(h, nullptr) << cls << " has no handler " << handler;
            (*h)(*c);
            return;
        }
        FAIL() << "no " << cls << " on " << path;
    }
    void Moves(const std::string& handler) { Call("Controller", "Moves", handler); }

    // The stage PanelRooms shows, or 0 when it sits between stages.
    int Stage() {
        float x = w_.Find("Room/PanelRooms").LocalPosition().x;
        float n = 1 - x / 2500.0f;
        return n == std::floor(n) ? static_cast<int>(n) : 0;
    }
    void PutStage(int n) { w_.Find("Room/PanelRooms").SetLocalPosition({-2500.0f * static_cast<float>(n - 1), 0, 0}); }
    float CloseUpX() { return w_.Find("Room/PanelItems").LocalPosition().x; }

    // Sound numbers of the one-shots played since the last call, in order.
    std::vector<int> Sounds() {
        std::vector<int> numbers;
        const auto& events = w_.audio.Events();
        for (; seen_ < events.size(); ++seen_) {
            if (events[seen_].kind != headless::AudioEvent::Kind::OneShot) continue;
            std::string stem = std::filesystem::path(w_.Assets().ClipPath(events[seen_].clip)).stem().string();
            numbers.push_back(std::stoi(stem.substr(2)));
        }
        return numbers;
    }

    bool Active(const std::string& path) { return w_.Find(path).ActiveSelf(); }
    void SetActive(const std::string& path, bool on) { w_.Find(path).SetActive(on); }
    testing_support::TestWorld& World() { return w_; }
    engine::Engine& E() { return w_.E(); }
    void Frames(int n) { w_.Frames(n); }

private:
    testing_support::TestWorld w_;
    size_t seen_ = 0;
};

}  // namespace room_testing
