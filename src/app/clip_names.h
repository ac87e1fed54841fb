// Sounds are named in scripts and checks by their file's stem: "se03" for audio/se/se03.wav.
#pragma once

#include <string>

#include "app/game.h"

namespace app {

std::string ClipName(const Game* game, engine::AudioClipId clip);

}  // namespace app
