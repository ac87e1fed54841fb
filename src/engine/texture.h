// A picture made by code (for example the fade overlay): RGB pixels the back end uploads
// whenever Apply() has bumped the version.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

class Texture {
public:
    Texture(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetPixel(int x, int y, Color c);
    Color32 Pixel(int x, int y) const;
    // Publishes the pixel changes to the back end.
    void Apply() { ++version_; }

    const std::vector<std::uint8_t>& Rgb() const { return rgb_; }
    std::uint64_t Serial() const { return serial_; }
    std::uint64_t Version() const { return version_; }

private:
    int width_, height_;
    std::vector<std::uint8_t> rgb_;
    std::uint64_t serial_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
