// Cutting a text at a separator, without a string stream: the web build carries no iostreams.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

// The pieces between separators, empty ones included; a separator at the very end opens no
// last piece (as reading lines does). The views point into `text`.
std::vector<std::string_view> SplitOn(std::string_view text, char separator);

}  // namespace engine
