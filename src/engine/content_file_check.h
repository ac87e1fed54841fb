// Whether a picture or sound file the content names is whole and of the kind its name says,
// judged from its structure without decoding it: a PNG's chunks (lengths and CRCs) to IEND, a
// WebP's RIFF size and bitstream header, an SVG that opens and closes its root element, an Ogg
// stream's pages (CRCs) to the end-of-stream page, a WAV's RIFF size, an MP4's boxes. Empty, or why
// not: a file of 0 bytes, a truncated one, one whose header lies, or another kind under the name.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

std::string PictureFileFault(const std::filesystem::path& file);
std::string SoundFileFault(const std::filesystem::path& file);

}  // namespace engine
