// A node of a scene: name, own active flag, a rectangle on the canvas (centre offset from the
// parent's centre, size), a rotation, children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/math.h"

namespace engine {

class Engine;

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    std::string Path() const;
    Engine& engine() const { return engine_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    GameObject* Child(std::string_view name) const;
    // A '/'-separated path below this object.
    GameObject* Find(std::string_view path) const;
    GameObject& AddChild(std::unique_ptr<GameObject> child);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return attached_ && activeSelf_ && (!parent_ || parent_->ActiveInHierarchy()); }
    void SetActive(bool active);

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    float WorldRotation() const { return localRotation_ + (parent_ ? parent_->WorldRotation() : 0.0f); }
    void SetWorldRotation(float degrees) { localRotation_ = degrees - (parent_ ? parent_->WorldRotation() : 0.0f); }
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    bool Clips() const { return clips_; }
    void SetClips(bool clips) { clips_ = clips; }

    // Centre and rectangle in canvas units.
    Vec2 WorldCenter() const;
    Rect WorldRect() const;

    // The first live component that is a T. Asked for several times per object per frame (the
    // drawing asks every object for its image and label), so each answer is kept until the
    // object's components change.
    template <class T>
    T* GetComponent() const {
        const std::type_info& type = typeid(T);
        for (const auto& l : lookups_)
            if (*l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                found = t;
                break;
            }
        }
        lookups_.push_back({&type, found});
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto* c = new T(std::forward<Args>(args)...);
        Attach(std::unique_ptr<Component>(c));
        return c;
    }
    Component* Attach(std::unique_ptr<Component> component);

    // Destroys the object with its children at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyPending_; }

    // Kept when the next scene is loaded.
    bool Persistent() const { return persistent_; }

    const LifeToken& Life() const { return life_; }

private:
    friend class Component;
    friend class Engine;

    struct Lookup {
        const std::type_info* type;
        Component* found;
    };
    void ForgetLookups() const { lookups_.clear(); }
    static void MarkDestroyed(GameObject& object);
    void PropagateActivation();
    void PropagateDeactivation();

    Engine& engine_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;  // GetComponent's answers for the components as they are
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec2 size_;
    bool clips_ = false;
    bool activeSelf_ = true;
    bool attached_ = false;  // part of the running world (not while a scene is being built)
    bool destroyPending_ = false;
    bool persistent_ = false;
    LifeToken life_;
};

}  // namespace engine
