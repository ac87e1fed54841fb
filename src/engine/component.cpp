/*
 * Passes a component's own requests, such as enabling, delayed calls and removal, on to the engine
 * its object belongs to.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

Engine& Component::engine() const { return owner_->engine(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a change made while the object is inactive is there for
    // Activate to read later.
    if (!owner_ || !owner_->ActiveInHierarchy() || !takesHooks_) return;
    if (enabled)
        engine().Activate(*this);
    else
        engine().Deactivate(*this);
}

void Component::Invoke(std::string_view handler, float delay) { engine().Invoke(*this, handler, delay); }

void Component::CancelInvoke() { engine().CancelInvokes(*this); }

void Component::Destroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    if (owner_) owner_->ForgetLookups();
    engine().RequestDestroy(*this);
}

}  // namespace engine
