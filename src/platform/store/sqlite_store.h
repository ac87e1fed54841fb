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

// Why a save file could not be opened: its folder cannot hold a save, another process holds the
// file locked, or the file itself is not a sound save of this game (not SQLite, damaged, another
// program's database, not a regular file). Only the last is the file's own fault.
enum class OpenProblem { None, Folder, InUse, File };

class SqliteStore : public engine::KeyValueStore {
public:
    // Opens (creating missing folders 0700 and the file 0600) and checks that the file is this
    // game's save. On failure returns null, says why in `error` and, when asked, which kind of
    // fault it was in `problem`. A refused file is left where it is (SQLite may have played a
    // hot journal into it first, as at any open).
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, std::string& error,
                                             OpenProblem* problem = nullptr);
    ~SqliteStore() override;

    std::optional<std::int32_t> Read(std::string_view key) override;
    bool WriteAll(std::span<const engine::StoreEntry> entries) override;
    std::vector<engine::StoreEntry> Dump() override;

    const std::filesystem::path& Path() const { return path_; }
    const std::string& LastError() const { return lastError_; }
    // SQLite's own consistency check of the file: "ok" when sound.
    std::string IntegrityCheck();

private:
    SqliteStore(sqlite3* db, std::filesystem::path path);
    bool Exec(const char* sql);
    // Empty when the file is a sound save (or new); else what is wrong with it.
    std::string CheckIsOurSave();
    int ReadPragmaInt(const char* name);
    // Empty when SQLite's full check finds the file sound, else its first complaint.
    std::string IntegrityVerdict();

    sqlite3* db_;
    std::filesystem::path path_;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    std::string lastError_;
};

}  // namespace store
