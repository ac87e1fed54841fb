/*
 * Keeps three bytes per pixel, row after row from y = 0; writes outside the picture are dropped,
 * while reads expect coordinates inside it.
 */
#include "engine/texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

Texture::Texture(int width, int height)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width * height * 3), 0), serial_(nextSerial++) {}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 c32 = ToColor32(c);
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    auto* p = &rgb_[static_cast<size_t>((y * width_ + x) * 3)];
    p[0] = c32.r;
    p[1] = c32.g;
    p[2] = c32.b;
}

Color32 Texture::Pixel(int x, int y) const {
    const auto* p = &rgb_[static_cast<size_t>((y * width_ + x) * 3)];
    return {p[0], p[1], p[2], 255};
}

}  // namespace engine
