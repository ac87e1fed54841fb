#include "platform/store/sqlite_store.h"

#include <cstdlib>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// The game's table. STRICT is not used: it needs SQLite 3.37, and Debian 12 has 3.40, but the
// file must stay readable by older tools people may use to look into a save.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

}  // namespace

std::filesystem::path SqliteStore::DefaultPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "roomescape" / "save.db";
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    auto dir = path.parent_path();
    if (!dir.empty() && !std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "cannot create " + dir.string() + ": " + ec.message();
            return nullptr;
        }
        ::chmod(dir.c_str(), 0700);
    }
    // Create the file ourselves so that it is private from the first byte.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + path.string();
        return nullptr;
    }
    ::close(fd);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = path.string() + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> s(new SqliteStore(db, path));
    sqlite3_busy_timeout(db, 2000);
    // A rollback journal with a full sync at every commit: once WriteAll returns true the save is
    // on the disk and survives a crash or a power cut; an interrupted save rolls back.
    if (!s->Exec("PRAGMA journal_mode=DELETE;") || !s->Exec("PRAGMA synchronous=FULL;") || !s->Exec(kSchema)) {
        error = path.string() + ": " + s->lastError_;
        return nullptr;
    }
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1;", -1, &s->read_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                           -1, &s->write_, nullptr) != SQLITE_OK) {
        error = path.string() + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    return s;
}

SqliteStore::SqliteStore(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(read_);
    sqlite3_finalize(write_);
    sqlite3_close(db_);
}

bool SqliteStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    lastError_ = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

std::optional<std::int32_t> SqliteStore::Read(std::string_view key) {
    sqlite3_reset(read_);
    sqlite3_bind_text(read_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::int32_t> value;
    if (sqlite3_step(read_) == SQLITE_ROW) value = static_cast<std::int32_t>(sqlite3_column_int64(read_, 0));
    sqlite3_reset(read_);
    return value;
}

bool SqliteStore::WriteAll(std::span<const engine::StoreEntry> entries) {
    if (!Exec("BEGIN IMMEDIATE;")) return false;
    for (const auto& e : entries) {
        sqlite3_reset(write_);
        sqlite3_bind_text(write_, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(write_, 2, e.value);
        if (sqlite3_step(write_) != SQLITE_DONE) {
            lastError_ = sqlite3_errmsg(db_);
            sqlite3_reset(write_);
            Exec("ROLLBACK;");
            return false;
        }
    }
    sqlite3_reset(write_);
    if (!Exec("COMMIT;")) {
        std::string commitError = lastError_;
        Exec("ROLLBACK;");
        lastError_ = commitError;
        return false;
    }
    return true;
}

std::vector<engine::StoreEntry> SqliteStore::Dump() {
    std::vector<engine::StoreEntry> out;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv ORDER BY key;", -1, &all, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(all) == SQLITE_ROW)
        out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(all, 0)), static_cast<std::int32_t>(sqlite3_column_int64(all, 1))});
    sqlite3_finalize(all);
    return out;
}

std::string SqliteStore::IntegrityCheck() {
    sqlite3_stmt* check = nullptr;
    std::string result = "failed";
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check;", -1, &check, nullptr) == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    return result;
}

}  // namespace store
