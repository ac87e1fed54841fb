// The countries of the consent screen's drop-down: two-letter code, display name (with its
// leading space, exactly as the consent check compares it) and flag picture, in code order.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

namespace game {

struct Country {
    std::string code;
    std::string name;
    engine::PictureId flag;
};

// Reads the table the content build made ("CODE<TAB>NAME" lines). A missing or broken table
// is a content fault: it is logged and the list comes back empty.
std::vector<Country> LoadCountryList();

// The table's text as a list; `error` says what is wrong with it, empty when nothing is.
std::vector<Country> ParseCountryTable(const std::string& text, engine::Assets& assets, std::string& error);

}  // namespace game
