// Weak references to engine-owned things (objects, components). A Ref reads empty once its
// target has been destroyed, so code that keeps one across frames never dangles.
#pragma once

#include <memory>

namespace engine {

// Owned by the thing itself; its Refs watch it.
class LifeToken {
public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<char> Watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target), watch_(target ? target->Life().Watch() : std::weak_ptr<char>{}) {}

    T* Get() const { return watch_.expired() ? nullptr : target_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace engine
