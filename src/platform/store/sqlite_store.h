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

// Why a save file could not be opened:
// - Folder: its folder cannot hold a save (it cannot be made or written);
// - InUse: another process holds the file locked;
// - Damaged: the file is plainly this game's save (its application id, or an older save holding
//   only the game's keys) but not sound;
// - Foreign: a regular file that is not this game's save (another program's, or no database);
// - NotAFile: a folder, a device, a link or anything else that is not a regular file;
// - Access: the file is there but may not be read.
enum class OpenProblem { None, Folder, InUse, Damaged, Foreign, NotAFile, Access };

class SqliteStore : public engine::KeyValueStore {
public:
    // Opens (creating missing folders 0700 and the file 0600) and checks that the file is this
    // game's save. A file that exists keeps its permissions, and is written only once it is known
    // to be ours: new (empty), marked with the game's application id, or an older save without
    // the mark whose only table holds only the game's keys (checked read-only). On failure returns
    // null, says why in `error` and, when asked, which kind of fault it was in `problem`. A refused
    // file is left where it is (SQLite may have played a hot journal into a save of ours first,
    // as at any open).
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, std::string& error,
                                             OpenProblem* problem = nullptr);
    ~SqliteStore() override;

    std::optional<std::int32_t> Read(std::string_view key) override;
    bool WriteAll(std::span<const engine::StoreEntry> entries) override;
    std::vector<engine::StoreEntry> Dump() override;
    engine::SaveFailure LastFailure() const override;

    const std::filesystem::path& Path() const { return path_; }
    // Why saving is off for a save opened only to be read (the file or its folder cannot be
    // written, or something not SQLite's stands where its journal goes); empty when it can be.
    const std::string& ReadOnlyReason() const { return readOnly_; }
    const std::string& LastError() const { return lastError_; }
    // SQLite's own consistency check of the file: "ok" when sound.
    std::string IntegrityCheck();

    // The game's own mark in the file's header ("RmEs"), set in every save it makes.
    static constexpr int kApplicationId = 0x526d4573;

private:
    SqliteStore(sqlite3* db, std::filesystem::path path);
    static std::unique_ptr<SqliteStore> OpenReadOnly(const std::filesystem::path& path, const std::string& why, bool ignoreJournal,
                                                     std::string& error, OpenProblem& kind);
    bool Exec(const char* sql);
    // Empty when the file is a sound save (or new); else what is wrong with it.
    std::string CheckIsOurSave();
    // Empty when every key in the table is one the game writes; else the first other.
    std::string CheckOnlyGameKeys();
    int ReadPragmaInt(const char* name);
    // Empty when SQLite's full check finds the file sound, else its first complaint.
    std::string IntegrityVerdict();

    sqlite3* db_;
    std::filesystem::path path_;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    std::string lastError_;
    int lastCode_ = 0;  // SQLite's primary result code of the last failure
    std::string readOnly_;
};

}  // namespace store
