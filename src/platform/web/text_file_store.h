// The save file of the driver under node (--store FILE), where the web build has no SQLite: the
// game's keys and values as text, one "key=value" a line under a first line that marks the file
// as this game's. Every save writes a new file beside it and renames it over the old one, so a
// save is whole or absent. A file that is not one of these (another program's, the desktop's
// SQLite save, a link, a folder) is refused untouched.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/platform.h"

namespace store {

class TextFileStore : public engine::KeyValueStore {
public:
    // Null, with the reason in `error`, when the file there is not a save of this kind.
    static std::unique_ptr<TextFileStore> Open(const std::filesystem::path& path, std::string& error);

    std::optional<std::int32_t> Read(std::string_view key) override;
    bool WriteAll(std::span<const engine::StoreEntry> entries) override;
    std::vector<engine::StoreEntry> Dump() override;
    engine::SaveFailure LastFailure() const override { return failure_; }

    static constexpr const char* kHeader = "roomescape save 1";

private:
    explicit TextFileStore(std::filesystem::path path) : path_(std::move(path)) {}
    // Writes `values` whole to a new file and puts it in the save's place.
    bool Replace(const std::map<std::string, std::int32_t, std::less<>>& values);

    std::filesystem::path path_;
    std::map<std::string, std::int32_t, std::less<>> values_;
    engine::SaveFailure failure_ = engine::SaveFailure::Failed;
};

}  // namespace store
