// What a lock shows of a wrong answer besides its sound: its row of buttons shakes and a red
// glow behind it fades, for 0.4 s, then everything stands where it was. A look only: the lock's
// symbols, sounds and flags are its own. The lock calls Shake on the LockShake beside it.
#pragma once

#include <vector>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace game {

class LockShake : public engine::Component {
public:
    static void Describe(engine::ClassInfo<LockShake>& c);

    static constexpr float kDuration = 0.4f;
    static constexpr float kAmplitude = 22;   // canvas units
    static constexpr float kPeriod = 0.1f;    // seconds per swing

    std::vector<engine::GameObject*> Row;     // the lock's buttons
    engine::GameObject* Flash = nullptr;      // a red glow behind them, hidden at rest

    void Shake();
    bool Shaking() const { return shaking_; }

    void Update() override;
    void OnDisable() override { Settle(); }

private:
    void Settle();

    std::vector<engine::Vec3> rest_;
    float elapsed_ = 0;
    float flashAlpha_ = 0;
    bool shaking_ = false;
};

}  // namespace game
