// Shows, every frame, the picture another object's image shows: a small display that repeats
// what a control reads (the safe's code wheels repeat its keypad's digits), whatever set it.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class PictureCopy : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PictureCopy>& c);

    engine::GameObject* source = nullptr;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace game
