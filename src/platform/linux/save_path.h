// Where the desktop game keeps the player's save on Linux.
#pragma once

#include <filesystem>

namespace linux_os {

// $XDG_DATA_HOME/roomescape/save.db (when it is an absolute path), else
// ~/.local/share/roomescape/save.db; the temporary folder when there is no home either.
std::filesystem::path DefaultSavePath();

}  // namespace linux_os
