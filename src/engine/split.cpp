/*
 * Cuts a text in one pass of find calls into views that borrow its storage, so "a,,b," gives "a",
 * "" and "b", and an empty text gives nothing.
 */
#include "engine/split.h"

namespace engine {

std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace engine
