/*
 * Swings a row of objects sideways with a decaying sine while a glow fades, then restores both.
 * Shake records the resting state, Update offsets from that record rather than from the current
 * positions, and Settle puts it back, whether time ran out or the component was disabled.
 */
#include "game/puzzles/lock_shake.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

void LockShake::Describe(engine::ClassInfo<LockShake>& c) {
    c.field("Row", &LockShake::Row);
    c.field("Flash", &LockShake::Flash);
}

void LockShake::Shake() {
    // A second wrong answer during a shake starts it again from where the row rests, not from
    // where the swing has it now.
    if (!shaking_) {
        rest_.clear();
        for (auto* b : Row) rest_.push_back(b ? b->LocalPosition() : engine::Vec3{});
        if (Flash) {
            auto* image = Flash->GetComponent<engine::Image>();
            flashAlpha_ = image ? image->color.a : 0;
        }
    }
    shaking_ = true;
    elapsed_ = 0;
    if (Flash) Flash->SetActive(true);
}

void LockShake::Update() {
    if (!shaking_) return;
    elapsed_ += engine().Time().deltaTime;
    if (elapsed_ >= kDuration) {
        Settle();
        return;
    }
    const float fade = 1 - elapsed_ / kDuration;
    // The 0.4 s hold four swings of 0.1 s. At 0.025 s the sine peaks and fade is 0.9375, so the
    // row stands about 20.6 units to the right.
    const float dx = kAmplitude * fade * std::sin(2 * std::numbers::pi_v<float> * elapsed_ / kPeriod);
    for (size_t i = 0; i < Row.size() && i < rest_.size(); ++i)
        if (Row[i]) Row[i]->SetLocalPosition({rest_[i].x + dx, rest_[i].y, rest_[i].z});
    if (Flash)
        if (auto* image = Flash->GetComponent<engine::Image>()) image->color.a = flashAlpha_ * fade;
    engine().WakeNextFrame();
}

void LockShake::Settle() {
    // Without this check, disabling the component before its first shake would write the initial
    // flashAlpha_ of 0 into the glow.
    if (!shaking_) return;
    shaking_ = false;
    for (size_t i = 0; i < Row.size() && i < rest_.size(); ++i)
        if (Row[i]) Row[i]->SetLocalPosition(rest_[i]);
    if (Flash) {
        if (auto* image = Flash->GetComponent<engine::Image>()) image->color.a = flashAlpha_;
        Flash->SetActive(false);
    }
}

}  // namespace game
