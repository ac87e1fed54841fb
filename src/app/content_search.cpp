/*
 * Tries candidate folders in a fixed order and keeps the first that has a scenes folder inside.
 * FindContent records each folder it looks at, hit or miss. NotFound turns that record into the
 * message for a search whose folder stayed empty.
 */
#include "app/content_search.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

bool HoldsContent(const fs::path& folder) {
    std::error_code ec;
    // With an error code passed in, a missing or unreadable folder gives false instead of an
    // exception.
    return fs::is_directory(folder / "scenes", ec);
}

}  // namespace

ContentSearch FindContent(const std::string& requested, const std::string& program, const std::string& compiledIn) {
    ContentSearch search;
    auto look = [&](const fs::path& folder) {
        search.tried.push_back(folder.string());
        if (HoldsContent(folder)) search.folder = folder.string();
        return !search.folder.empty();
    };
    // A folder the player named is the only one: falling back would play other content unasked.
    if (!requested.empty()) {
        look(requested);
        return search;
    }
    // Two parents up from /usr/bin/roomescape is /usr, so this looks at /usr/share/roomescape.
    if (!program.empty() && look(fs::path(program).parent_path().parent_path() / "share" / "roomescape")) return search;
    look(compiledIn);
    return search;
}

std::string ProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string NotFound(const ContentSearch& search) {
    std::string s = "no game content found (a folder with scenes in it); looked in:";
    for (size_t i = 0; i < search.tried.size(); ++i) s += (i ? ", " : " ") + search.tried[i];
    return s;
}

}  // namespace app
