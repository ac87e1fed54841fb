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
// - Foreign: a regular file that is not this game's save: another program's, one with anything
//   beside the game's one table (a trigger, a view, an index, another table), a WAL database, or
//   no database;
// - NotAFile: a folder, a device, a link or anything else that is not a regular file;
// - Access: the file is there but may not be read;
// - Unreadable: the system failed to open or read it (an I/O error), which says nothing of it;
// - DiskFull: there is no room on the disk for what the file needs to become a save.
enum class OpenProblem { None, Folder, InUse, Damaged, Foreign, NotAFile, Access, Unreadable, DiskFull };

class SqliteStore : public engine::KeyValueStore {
public:
    // Opens (creating missing folders 0700 and the file 0600) and checks that the file is this
    // game's save. A file that exists keeps its permissions, and is written only once it is known
    // to be ours: new (empty), or holding exactly the game's one table and either the game's
    // application id or, for an older save, only the game's keys (checked read-only). On failure returns
    // null, says why in `error` and, when asked, which kind of fault it was in `problem`. A refused
    // file is left where it is (SQLite may have played a hot journal into a save of ours first,
    // as at any open). An open the disk fails is tried again; a file that still cannot be read
    // whole, or that a full disk keeps from being set up, is opened read-only if it can be.
    // `takeEmpty`: an existing empty file counts as a new save (false: it is refused as foreign).
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, std::string& error,
                                             OpenProblem* problem = nullptr, bool takeEmpty = true);
    ~SqliteStore() override;

    // A read (or a Dump) the disk fails is tried again; one that still fails turns saving off for
    // the run (ReadFault says why), so what could not be read is never written over.
    std::optional<std::int32_t> Read(std::string_view key) override;
    const std::string& ReadFault() const override { return readFault_; }
    bool WriteAll(std::span<const engine::StoreEntry> entries) override;
    const std::string& WriteCaveat() const override { return writeCaveat_; }
    std::vector<engine::StoreEntry> Dump() override;
    engine::SaveFailure LastFailure() const override;

    const std::filesystem::path& Path() const { return path_; }
    // Why saving is off for a save opened only to be read (the file or its folder cannot be
    // written, something not SQLite's stands where its journal goes, or a read of it failed);
    // empty when it can be.
    const std::string& ReadOnlyReason() const { return readOnly_; }
    const std::string& LastError() const { return lastError_; }
    // SQLite's own consistency check of the file: "ok" when sound.
    std::string IntegrityCheck();

    // The game's own mark in the file's header ("RmEs"), set in every save it makes.
    static constexpr int kApplicationId = 0x526d4573;

private:
    // What a check found: nothing, or the kind of fault and its words.
    struct Verdict {
        OpenProblem kind = OpenProblem::None;
        std::string why;
    };

    SqliteStore(sqlite3* db, std::filesystem::path path);
    static std::unique_ptr<SqliteStore> OpenOnce(const std::filesystem::path& path, std::string& error, OpenProblem& kind,
                                                 bool takeEmpty);
    static std::unique_ptr<SqliteStore> OpenReadOnly(const std::filesystem::path& path, const std::string& why, bool ignoreJournal,
                                                     std::string& error, OpenProblem& kind);
    bool Exec(const char* sql);
    // `readErrors`: ReadErrorsSoFar() before the file was opened, to tell a failing disk from a
    // damaged file. Nothing when the file is a sound save (or new); else what is wrong with it.
    Verdict CheckIsOurSave(int readErrors);
    // Nothing when every key in the table is one the game writes; else the first other.
    Verdict CheckOnlyGameKeys(int readErrors);
    bool ReadPragmaInt(const char* name, int& value);
    // Nothing when SQLite's full check finds the file sound, else its first complaint.
    Verdict IntegrityVerdict(int readErrors);
    // Runs `attempt` (empty, or why the read failed) until one succeeds with no read error of the
    // disk under it, a few times at most. When none does, the fault is kept (`key`, or the whole
    // save when empty) and saving turned off: a save now could write over what was not read.
    template <class Attempt>
    bool ReadWithRetries(std::string_view key, Attempt attempt);

    sqlite3* db_;
    std::filesystem::path path_;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    std::string lastError_;
    int lastCode_ = 0;  // SQLite's primary result code of the last failure
    std::string readOnly_;
    std::string readFault_;
    std::string writeCaveat_;
};

}  // namespace store
