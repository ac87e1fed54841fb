// Scenery that follows the results of actions: every frame each of eleven effect flags that is
// set hides the objects its action removed and shows the ones it added. The switches are one-way,
// as none of the flags is cleared in play; a clear flag leaves the objects as authored.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class ImageDel : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ImageDel>& c);

    engine::GameObject* Kesi1 = nullptr;
    engine::GameObject* Kesi2 = nullptr;
    engine::GameObject* Kesi3 = nullptr;
    engine::GameObject* Kesi4 = nullptr;
    engine::GameObject* Kesi5 = nullptr;
    engine::GameObject* Kesi6 = nullptr;
    engine::GameObject* Kesi7 = nullptr;
    engine::GameObject* Kesi8 = nullptr;
    engine::GameObject* Kesi9 = nullptr;
    engine::GameObject* Kesi10 = nullptr;
    engine::GameObject* Kesi11 = nullptr;
    engine::GameObject* Kesi12 = nullptr;
    engine::GameObject* Kesi13 = nullptr;
    engine::GameObject* Kesi14 = nullptr;

    void Update() override;
    // Del1Zorl..Del11Zorl, row 1 to 11.
    void ApplyRow(int row);

private:
    engine::GameObject* Kesi(int n) const;
};

}  // namespace game
