// What a scene file places on the canvas when it starts, read as a program written from scratch
// would read its own layout: each active object's position and size (centre offsets from the
// parent's centre), the clips, the pictures, solid colours and labels, and nothing of the
// engine. The bare drawing baseline draws this.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ViewPiece {
    enum class Kind { Picture, Solid, Label };
    Kind kind = Kind::Picture;
    std::string picture;  // content-relative, for pictures
    float x = 0, y = 0, w = 0, h = 0;  // canvas units
    unsigned char r = 255, g = 255, b = 255, a = 255;
};

// In drawing order; what lies outside the canvas or its clips is left out. Empty (with `error`
// set) when the file cannot be read.
std::vector<ViewPiece> PiecesOnCanvas(const std::filesystem::path& content, const std::string& scene, std::string& error);

}  // namespace bench
