/*
 * Keeps a tree of scene objects and their components in step with the engine. Paths and canvas
 * placement are computed by recursing up through parents, activation and destruction by recursing
 * down through children. An object starts detached; once it is attached, changes to its active
 * flag and added components or children reach the engine's Activate and Deactivate. Destroying
 * only marks the subtree here and leaves the rest to the engine.
 */
#include "engine/game_object.h"

#include "engine/class_info.h"
#include "engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children go first, while this object and its components still exist; each component is then
    // unregistered before its vector frees it.
    children_.clear();
    for (auto& c : components_) engine_.UnregisterComponent(*c);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

GameObject* GameObject::Child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name && !c->destroyPending_) return c.get();
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (at && !path.empty()) {
        auto slash = path.find('/');
        // Without a slash left, substr takes the whole rest: "A/B" looks up A, then B. An empty
        // path returns this object itself.
        at = at->Child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    auto& added = *children_.emplace_back(std::move(child));
    if (attached_) {
        std::function<void(GameObject&)> attach = [&](GameObject& g) {
            g.attached_ = true;
            for (auto& c : g.children_) attach(*c);
        };
        // The whole subtree is marked attached before any activation, because ActiveInHierarchy is
        // false for a detached object.
        attach(added);
        added.PropagateActivation();
    }
    return added;
}

Vec2 GameObject::WorldCenter() const {
    Vec2 base = parent_ ? parent_->WorldCenter() : Vec2{kCanvasWidth / 2, kCanvasHeight / 2};
    return {base.x + localPosition_.x, base.y + localPosition_.y};
}

Rect GameObject::WorldRect() const {
    Vec2 c = WorldCenter();
    return {c.x - size_.x / 2, c.y - size_.y / 2, size_.x, size_.y};
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    if (!attached_) return;
    if (!wasActive && ActiveInHierarchy()) PropagateActivation();
    if (wasActive && !ActiveInHierarchy()) {
        // OnDisable runs with the object already inactive, as a component expects.
        activeSelf_ = true;
        PropagateDeactivation();
        activeSelf_ = false;
    }
}

void GameObject::PropagateActivation() {
    if (!ActiveInHierarchy() || destroyPending_) return;
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) engine_.Activate(*components_[i]);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActivation();
}

void GameObject::PropagateDeactivation() {
    for (size_t i = 0; i < components_.size(); ++i) engine_.Deactivate(*components_[i]);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateDeactivation();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    if (!c->class_) c->class_ = engine_.Classes().Find(typeid(*c));
    components_.push_back(std::move(component));
    // A cached null could be wrong once the list has grown.
    ForgetLookups();
    engine_.RegisterComponent(*c);
    if (attached_ && ActiveInHierarchy()) engine_.Activate(*c);
    return c;
}

void GameObject::MarkDestroyed(GameObject& object) {
    object.destroyPending_ = true;
    for (auto& c : object.components_) c->destroyPending_ = true;
    object.ForgetLookups();
    for (auto& child : object.children_) MarkDestroyed(*child);
}

void GameObject::Destroy() {
    // Descendants of a destroyed object were marked with it, so their own Destroy makes no second
    // request.
    if (destroyPending_) return;
    destroyPending_ = true;
    MarkDestroyed(*this);
    engine_.RequestDestroy(*this);
}

}  // namespace engine
