// Base of everything attached to a GameObject. The engine calls the hooks in its frame:
// Awake when the object first becomes active, OnEnable / OnDisable as the component goes live or
// stops, Start before its first Update, OnGui in the drawing pass, OnApplicationPause when the
// app goes to the background (true) and returns (false).
#pragma once

#include <string_view>

#include "engine/life.h"

namespace engine {

class ClassDescriptor;
class Engine;
class GameObject;
class Gui;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnGui(Gui&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Calls the handler of this component's class named `handler` after `delay` seconds of game
    // time. Pending calls die with the component.
    void Invoke(std::string_view handler, float delay);
    void CancelInvoke();

    // Removes this component (not its object) at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyPending_; }

    const ClassDescriptor* Class() const { return class_; }
    const LifeToken& Life() const { return life_; }

protected:
    // Built-in UI elements are data for the back ends and take no hooks.
    explicit Component(bool takesHooks) : takesHooks_(takesHooks) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    const ClassDescriptor* class_ = nullptr;
    bool takesHooks_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool destroyPending_ = false;
    LifeToken life_;
};

}  // namespace engine
