// UTF-8 decoding for text layout.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Decodes into `out` (cleared first). A malformed byte becomes U+FFFD, so every byte sequence
// gives some characters and never reads past the end.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

// Characters laid out as full-width cells, where lines may break on either side.
bool IsWideCodepoint(char32_t cp);
// Hangul syllables and letters.
bool IsHangul(char32_t cp);

// East Asian line-breaking rules: closing punctuation and small kana never start a line, and
// opening brackets never end one.
bool StaysAfterPrevious(char32_t cp);
bool StaysBeforeNext(char32_t cp);

}  // namespace engine
