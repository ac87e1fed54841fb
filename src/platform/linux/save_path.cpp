#include "platform/linux/save_path.h"

#include <cstdlib>

namespace linux_os {

std::filesystem::path DefaultSavePath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "roomescape" / "save.db";
}

}  // namespace linux_os
