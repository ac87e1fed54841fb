#include "platform/linux/save_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace linux_os {

std::filesystem::path DefaultSavePath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir == '/') {
        base = std::filesystem::path(user->pw_dir) / ".local" / "share";
    } else {
        // No home at all: a folder of this user's own in the shared temporary folder, checked to be
        // the user's alone before it is used (store::OpenOrRecover).
        return std::filesystem::temp_directory_path() / ("roomescape-" + std::to_string(::getuid())) / "save.db";
    }
    return base / "roomescape" / "save.db";
}

}  // namespace linux_os
