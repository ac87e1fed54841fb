// The content folder and the content files the game refers to by path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ids.h"

namespace engine {

class Assets {
public:
    explicit Assets(std::filesystem::path root = {}) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Resolve(std::string_view relative) const { return root_ / relative; }

    // True when the path stays inside the content folder ("../" and absolute paths do not).
    static bool IsSafeRelativePath(std::string_view relative);

    // True when the content folder has a regular file at this relative path. Asked once per
    // path: scenes name the same shared pieces hundreds of times, and content does not change
    // while the game runs.
    bool HasFile(std::string_view relative);

    // Why a picture or sound file at this relative path is not whole or not of its kind; empty
    // when it is, or when files are not judged here. Judged once per path, like HasFile.
    std::string PictureFault(std::string_view relative);
    std::string SoundFault(std::string_view relative);
    // Off where the content folder only names pictures and sounds (the browser fetches them by
    // address and judges them as it decodes them).
    void JudgeFiles(bool on) { judgeFiles_ = on; }

    PictureId Picture(std::string_view path);
    AudioClipId Clip(std::string_view path);
    const std::string& PicturePath(PictureId id) const { return pictures_.at(static_cast<size_t>(id.id)); }
    const std::string& ClipPath(AudioClipId id) const { return clips_.at(static_cast<size_t>(id.id)); }
    size_t PictureCount() const { return pictures_.size(); }

private:
    std::filesystem::path root_;
    std::vector<std::string> pictures_, clips_;
    std::unordered_map<std::string, int> pictureIds_, clipIds_;
    std::unordered_map<std::string, bool> files_;
    std::unordered_map<std::string, std::string> faults_;
    bool judgeFiles_ = true;
};

}  // namespace engine
