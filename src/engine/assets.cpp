/*
 * Answers questions about content files and turns picture and sound paths into small ids. Each
 * answer is worked out on first request and kept in a map.
 */
#include "engine/assets.h"

#include "engine/content_file_check.h"

namespace engine {

bool Assets::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos)
        return false;
    std::filesystem::path p{std::string(relative)};
    // Whole parts are compared: "a..b.png" passes, while "a/../b.png" is refused even though it
    // would end up inside.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

bool Assets::HasFile(std::string_view relative) {
    auto [it, added] = files_.try_emplace(std::string(relative), false);
    if (added) {
        // With an error code a failed lookup gives false instead of throwing, and that false is
        // kept like any other answer.
        std::error_code ec;
        it->second = std::filesystem::is_regular_file(Resolve(relative), ec);
    }
    return it->second;
}

std::string Assets::PictureFault(std::string_view relative) {
    if (!judgeFiles_) return {};
    auto [it, added] = faults_.try_emplace(std::string(relative));
    if (added) it->second = PictureFileFault(Resolve(relative));
    return it->second;
}

std::string Assets::SoundFault(std::string_view relative) {
    if (!judgeFiles_) return {};
    auto [it, added] = faults_.try_emplace(std::string(relative));
    if (added) it->second = SoundFileFault(Resolve(relative));
    return it->second;
}

PictureId Assets::Picture(std::string_view path) {
    // The size before adding is the new path's index: with three pictures known, a new path gets
    // id 3 and a repeat gets 3 again.
    auto [it, added] = pictureIds_.try_emplace(std::string(path), static_cast<int>(pictures_.size()));
    if (added) pictures_.emplace_back(path);
    return PictureId{it->second};
}

AudioClipId Assets::Clip(std::string_view path) {
    auto [it, added] = clipIds_.try_emplace(std::string(path), static_cast<int>(clips_.size()));
    if (added) clips_.emplace_back(path);
    return AudioClipId{it->second};
}

}  // namespace engine
