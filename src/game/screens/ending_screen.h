// The ending screen of both endings: its own music by flag 149, the offline notice, the links
// and the way back to the title.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace game {

class MoveEnd : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MoveEnd>& c);

    engine::GameObject* NetworkWindow = nullptr;
    engine::AudioSource* EndBGM = nullptr;

    void Start() override;
    void Update() override;

    void OnFollow();
    void OnReview();
    void GamesApp();
    void OnTitle();
};

}  // namespace game
