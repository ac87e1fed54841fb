// The game's two text faces on a Linux desktop, found through fontconfig: DejaVu Sans for Latin
// text and a Noto CJK face for Japanese, Korean and Traditional Chinese.
#pragma once

#include <array>
#include <string>

namespace linux_os {

struct FontFile {
    std::string path;
    int index = 0;      // face inside a collection (.ttc)
    std::string family;
    bool Found() const { return !path.empty(); }
};

// Asks fontconfig for the best face of `pattern` (for example "DejaVu Sans"); only a face that
// has every character of `mustCover` counts.
FontFile FindFontFile(const std::string& pattern, const std::u32string& mustCover);

// The faces of both families ("sans" first, then "cjk"); safe to call from another thread, so
// the lookup can run while the window opens.
std::array<FontFile, 2> FindGameFaces();

}  // namespace linux_os
