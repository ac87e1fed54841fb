// Small moving details of the screens, each working only from its start and per-frame steps:
// the offline blinker (image of "on1", while flag 0 says there is no network), the steady
// blinker (image of "BATT"), the spinning loading icon, the loading cover ("NowLoading") that
// goes after a set time, the filling image, and the music starter that follows flag 149.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/ui.h"

namespace game {

// ------------------------------------------------------------------------------- blinkers

class NowNetwork : public engine::Component {
public:
    static void Describe(engine::ClassInfo<NowNetwork>& c);

    float interval = 1.0f;

    void Start() override;
    void Update() override;

private:
    // The clock is double so that a long session keeps whole frames apart.
    double nextTime = 0;
};

class Tenmetsu : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Tenmetsu>& c);

    float interval = 1.0f;

    void Start() override;
    void Update() override;

private:
    double nextTime = 0;
};

// ------------------------------------------------------------------------------- load_icon

class load_icon : public engine::Component {
public:
    static void Describe(engine::ClassInfo<load_icon>& c);

    void Start() override;
    void Update() override;

private:
    float rotateAngle = 0;
    int rotateSpeed = 80;
};

// ------------------------------------------------------------------------------- nowload

class nowload : public engine::Component {
public:
    static void Describe(engine::ClassInfo<nowload>& c);

    float Del_time = 0;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> loadingImg;
    float time = 0;
};

// ------------------------------------------------------------------------------- FillImageScript

class FillImageScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<FillImageScript>& c);

    engine::Image* image = nullptr;

    void Update() override;
};

// ------------------------------------------------------------------------------- EndSystem

class EndSystem : public engine::Component {
public:
    static void Describe(engine::ClassInfo<EndSystem>& c);

    void Start() override;
};

}  // namespace game
