// Music per scene and the scene's own sound triggers. BgmManager plays or stops the scene's
// music by flag 149 (music off) when the scene starts, follows the volume slider and slides the
// music window; the flag, not the object, carries the music state from scene to scene.
// SEmizu starts and stops a second source; Se_go / Se_go2 play the sound number set on them.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/state/singleton_component.h"

namespace game {

class BgmManager : public SingletonComponent<BgmManager> {
public:
    static void Describe(engine::ClassInfo<BgmManager>& c);

    engine::GameObject* BgmWindow = nullptr;
    engine::AudioSource* AudioSource_BGM = nullptr;
    engine::Slider* slider3 = nullptr;

    void Start() override;

    void BgmPlay();
    void BgmStop();
    void SetVolume(float vol);
    void click_slider();
    void OpenBgmWindow();
    void CloseBgmWindow();
};

class SEmizu : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SEmizu>& c);

    engine::AudioSource* Taki_BGM = nullptr;

    void BgmPlay();
    void BgmStop();
};

class Se_go : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Se_go>& c);
    int noSE = 0;
    void Sego();
};

class Se_go2 : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Se_go2>& c);
    int noSE = 0;
    void Sego2();
};

}  // namespace game
