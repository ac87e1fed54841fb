// Where the desktop game keeps the player's save on Linux.
#pragma once

#include <filesystem>

namespace linux_os {

// $XDG_DATA_HOME/roomescape/save.db (when it is an absolute path), else
// ~/.local/share/roomescape/save.db (the home from HOME, else the user database); with no home
// at all, a folder named for the user in the temporary folder.
std::filesystem::path DefaultSavePath();

}  // namespace linux_os
