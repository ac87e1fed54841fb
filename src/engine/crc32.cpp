/*
 * Computes the reflected CRC-32 a byte at a time from a 256-entry table built on the first call.
 */
#include "engine/crc32.h"

#include <array>

namespace engine {

std::uint32_t Crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes change the result.
    std::uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes) c = table[(c ^ std::uint8_t(b)) & 0xFF] ^ (c >> 8);
    return ~c;
}

}  // namespace engine
