/*
 * Turns UTF-8 bytes into code points and classifies code points for line breaking by fixed ranges
 * and character lists, keeping no state between calls.
 */
#include "engine/utf8.h"

namespace engine {

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char b = s[i];
        // The top bits of the first byte give the length: 0xE3 is 1110 0011, so 3. A continuation
        // byte in first place gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Checking that the whole sequence fits keeps the loop below inside the text.
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char c = s[i + static_cast<size_t>(k)];
            if ((c >> 6) != 0x2) ok = false;
            // Each further byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte, not len, so that valid characters right behind survive: E3 41 42
            // gives U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

bool IsWideCodepoint(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) ||   // Hangul Jamo
           (cp >= 0x2E80 && cp <= 0x9FFF) ||   // CJK radicals, kana, ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||   // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||   // CJK compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF);     // full-width forms
}

bool IsHangul(char32_t cp) {
    // These ranges overlap those of IsWideCodepoint: U+AC00 passes both tests.
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) ||
           (cp >= 0xAC00 && cp <= 0xD7FF);
}

bool StaysAfterPrevious(char32_t cp) {
    static constexpr std::u32string_view kClosing =
        U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\u300D\u300F\u3011\u3009\u300B\uFF09\u3015"
        U"\u30FC\u2026\u30FB\u3005\u309D\u309E\u30FD\u30FE"
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
        U".,:;!?)]}\u201D\u2019";
    return kClosing.find(cp) != std::u32string_view::npos;
}

bool StaysBeforeNext(char32_t cp) {
    // Straight quotes are in neither list, as the same character opens and closes.
    static constexpr std::u32string_view kOpening = U"\u300C\u300E\u3010\u3008\u300A\uFF08\u3014([{\u201C\u2018";
    return kOpening.find(cp) != std::u32string_view::npos;
}

}  // namespace engine
