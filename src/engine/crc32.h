// CRC-32 (the IEEE polynomial of zlib, PNG and the save code).
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace engine
