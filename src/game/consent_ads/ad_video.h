// The video ad placement: MoviePlay shows a video of the video network when its zone can show
// (never for players of the consent region who agreed), else one of the video service when it
// is ready, else nothing.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"

namespace game {

class AdVideo : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AdVideo>& c);

    void Start() override;
    void MoviePlay();
};

}  // namespace game
