/*
 * Names a clip by its file, or "(none)" without a game or valid id.
 */
#include "app/clip_names.h"

#include <filesystem>

namespace app {

std::string ClipName(const Game* game, engine::AudioClipId clip) {
    if (!game || !clip.Valid()) return "(none)";
    return std::filesystem::path(game->Assets().ClipPath(clip)).stem().string();
}

}  // namespace app
