// Where the page finds a content file: the one place that knows how the site lays content out,
// so that its formats and folders can change without touching the services.
#pragma once

#include <string>
#include <string_view>

namespace web {

std::string ContentUrl(std::string_view relativePath);

}  // namespace web
