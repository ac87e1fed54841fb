/*
 * Asks fontconfig for the closest font to a pattern and accepts it only if it has every required
 * character. Any failure returns the FontFile as it was first created, with no path filled in.
 */
#include "platform/linux/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace linux_os {

FontFile FindFontFile(const std::string& pattern, const std::u32string& mustCover) {
    FontFile found;
    if (!FcInit()) return found;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return found;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    if (!match) return found;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    // A match without a character set counts as not covering, and the short circuit below then
    // keeps the null set from being used.
    bool covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch;
    for (char32_t c : mustCover) covers = covers && FcCharSetHasChar(charset, c);
    // The strings belong to the match, so they are read before it is destroyed.
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            found.family = reinterpret_cast<const char*>(family);
    }
    FcPatternDestroy(match);
    return found;
}

std::array<FontFile, 2> FindGameFaces() {
    // Fontconfig may answer with a different font when the named one is absent, so the sample
    // characters decide, not the name.
    return {FindFontFile("DejaVu Sans", U"Aa\u00e9"),
            // Japanese kana, Korean hangul and a Traditional Chinese character: one face for all three.
            FindFontFile("Noto Sans CJK JP", U"\u3042\ud55c\u9ad4")};
}

}  // namespace linux_os
