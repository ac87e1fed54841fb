#include "platform/web/content_urls.h"

namespace web {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string ContentUrl(std::string_view relativePath) {
    // Every picture under art/ is drawn by us as SVG: the site ships that source (its text as
    // paths), which is smaller than the desktop's WebP and drawn sharp at any scale. Flags and
    // anything else keep the file the desktop loads.
    constexpr std::string_view kWebp = ".webp";
    if (StartsWith(relativePath, "art/") && EndsWith(relativePath, kWebp) && relativePath.find("..") == std::string_view::npos) {
        relativePath.remove_suffix(kWebp.size());
        return "content/" + std::string(relativePath) + ".svg";
    }
    return "content/" + std::string(relativePath);
}

}  // namespace web
