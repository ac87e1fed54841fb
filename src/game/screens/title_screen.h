// The title screen: a new game (every flag false) or the saved game (flags from the store),
// the privacy policy page, and the offline notice. TitleDaiarogu is the return-to-title
// confirmation whose Yes leads here.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class MovesTitle : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MovesTitle>& c);

    engine::GameObject* NetworkWindow = nullptr;
    // Shown when Continue cannot read the save: the title stays, nothing was loaded or changed.
    engine::GameObject* ContinueFailed = nullptr;

    void Awake() override;
    void Update() override;

    void NewScene();
    void LoadScene();
    void Load();
    void PrivacyPolicyPUSH();

private:
    bool loaded_ = true;  // whether the last Load read the whole save
};

class TitleDaiarogu : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TitleDaiarogu>& c);

    engine::GameObject* Title1 = nullptr;

    void TitleBotton();
    void PushYesBot();
    void PushNoBot();
};

}  // namespace game
