// Base of the managers that exist once: Instance() finds the live one of class T in any loaded
// scene, remembers it until it is destroyed, and never creates one. When there is none it logs
// the class name joined to "is nothing" and returns null.
#pragma once

#include <string>

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/life.h"
#include "engine/platform.h"

namespace game {

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        if (!instance_.Get()) {
            engine::Engine& e = engine::Engine::Current();
            instance_ = engine::Ref<T>(e.FindComponent<T>());
            if (!instance_.Get()) e.Log(engine::LogGroup::Game, e.Classes().NameOf(typeid(T)) + "is nothing");
        }
        return instance_.Get();
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace game
