// The player's save on the desktop: one SQLite file with a table of keys and integers. Every
// save is one transaction, so a save is whole or absent.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class SqliteStore : public engine::KeyValueStore {
public:
    // Opens (creating the folder 0700 and the file 0600 when missing). On failure returns null
    // and says why in `error`.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, std::string& error);
    ~SqliteStore() override;

    std::optional<std::int32_t> Read(std::string_view key) override;
    bool WriteAll(std::span<const engine::StoreEntry> entries) override;
    std::vector<engine::StoreEntry> Dump() override;

    const std::filesystem::path& Path() const { return path_; }
    const std::string& LastError() const { return lastError_; }
    // SQLite's own consistency check of the file: "ok" when sound.
    std::string IntegrityCheck();

    // Where the desktop game keeps its save: $XDG_DATA_HOME/roomescape/save.db, or
    // ~/.local/share/roomescape/save.db.
    static std::filesystem::path DefaultPath();

private:
    SqliteStore(sqlite3* db, std::filesystem::path path);
    bool Exec(const char* sql);

    sqlite3* db_;
    std::filesystem::path path_;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    std::string lastError_;
};

}  // namespace store
