#include "platform/store/sqlite_store.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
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
constexpr int kApplicationId = SqliteStore::kApplicationId;
// How long a statement waits for another process to let go of the file. A save runs on the frame,
// so the wait is short: a save that finds the file held reports that it was not saved, and the
// next one tries again, instead of freezing the game for seconds.
constexpr int kBusyMilliseconds = 100;

}  // namespace

namespace {

// "flag000" to "flag255", "gd000", "gd001" and the access options.
bool IsGameKey(const std::string& key) {
    auto numbered = [&](std::string_view prefix, int count) {
        if (key.size() != prefix.size() + 3 || key.compare(0, prefix.size(), prefix) != 0) return false;
        int n = 0;
        for (size_t i = prefix.size(); i < key.size(); ++i) {
            if (key[i] < '0' || key[i] > '9') return false;
            n = n * 10 + (key[i] - '0');
        }
        return n < count;
    };
    return numbered("flag", 256) || numbered("gd", 2) || key == "access_scan" || key == "access_calm" ||
           key == "access_captions";
}

}  // namespace

namespace {

// Creates each missing folder on the way to `dir` private to the player; folders that exist are
// left as they are (the save may live in a shared place such as /tmp).
bool MakePrivateFolders(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) return true;
    if (!MakePrivateFolders(dir.parent_path(), error)) return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create the folder " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = dir.string() + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace

namespace {

// What the first bytes of an existing file say it is.
enum class Looks { Empty, OurSave, UnmarkedDatabase, OtherDatabase, NoDatabase };

// `why` names what it is when it is not ours.
Looks LookAtHeader(const std::filesystem::path& path, OpenProblem& kind, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        kind = errno == ELOOP ? OpenProblem::NotAFile : OpenProblem::Access;
        why = errno == ELOOP ? "a link, not a file" : std::string("cannot be read: ") + std::strerror(errno);
        return Looks::NoDatabase;
    }
    struct stat info {};
    unsigned char header[100] = {};
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::pread(fd, header, sizeof header, 0);
    const int readError = errno;
    ::close(fd);
    if (!S_ISREG(info.st_mode)) {
        kind = OpenProblem::NotAFile;
        why = "not a regular file";
        return Looks::NoDatabase;
    }
    if (got < 0) {
        kind = OpenProblem::Access;
        why = std::string("cannot be read: ") + std::strerror(readError);
        return Looks::NoDatabase;
    }
    if (info.st_size == 0) return Looks::Empty;
    kind = OpenProblem::Foreign;
    if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) {
        why = "not a database of this game (no SQLite header)";
        return Looks::NoDatabase;
    }
    const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) | (std::uint32_t{header[70]} << 8) | header[71];
    if (id == static_cast<std::uint32_t>(kApplicationId)) return Looks::OurSave;
    if (id == 0) return Looks::UnmarkedDatabase;
    why = "another program's database (application id " + std::to_string(static_cast<std::int32_t>(id)) + ")";
    return Looks::OtherDatabase;
}

// A new save, made private from its first byte.
bool CreateSaveFile(const std::filesystem::path& path, const std::filesystem::path& dir, std::string& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot create " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    // The new file's name must be on the disk too, or a power cut can lose the whole save.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, std::string& error,
                                               OpenProblem* problem) {
    OpenProblem ignored;
    OpenProblem& kind = problem ? *problem : ignored;
    kind = OpenProblem::Folder;
    const auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!MakePrivateFolders(path.parent_path(), error)) return nullptr;
    // SQLite writes its journal beside the file, so a folder it cannot write cannot take a save.
    std::string folderError;
    if (::access(dir.c_str(), W_OK | X_OK) != 0) folderError = "cannot write in the folder " + dir.string() + ": " + std::strerror(errno);
    Looks looks = Looks::Empty;
    // SQLite opens whatever stands where the journal goes; only a file it made may be there.
    const std::filesystem::path journal = path.string() + "-journal";
    struct stat journalEntry {};
    const bool strangeJournal = ::lstat(journal.c_str(), &journalEntry) == 0 && !S_ISREG(journalEntry.st_mode);
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) {
            kind = OpenProblem::Access;
            error = path.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        error = !folderError.empty() ? folderError : strangeJournal ? journal.string() + " is not a file SQLite made" : "";
        if (!error.empty() || !CreateSaveFile(path, dir, error)) return nullptr;
    } else {
        std::string why;
        looks = LookAtHeader(path, kind, why);
        if (looks == Looks::NoDatabase || looks == Looks::OtherDatabase) {
            error = path.string() + ": " + why;
            return nullptr;
        }
        if (looks == Looks::UnmarkedDatabase && !strangeJournal) {
            // An older save carries no mark: it counts as ours only when all it holds is ours.
            // Read-only, so another program's file is never changed by the look.
            sqlite3* look = nullptr;
            if (sqlite3_open_v2(path.c_str(), &look, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
                error = path.string() + ": " + (look ? sqlite3_errmsg(look) : "cannot open");
                sqlite3_close(look);
                kind = OpenProblem::Foreign;
                return nullptr;
            }
            SqliteStore unmarked(look, path);
            sqlite3_busy_timeout(look, kBusyMilliseconds);
            std::string fault = unmarked.CheckIsOurSave();
            if (fault.empty()) fault = unmarked.CheckOnlyGameKeys();
            if (!fault.empty()) {
                const int code = sqlite3_errcode(look) & 0xff;
                kind = code == SQLITE_BUSY || code == SQLITE_LOCKED ? OpenProblem::InUse : OpenProblem::Foreign;
                error = path.string() + ": " + fault;
                return nullptr;
            }
        }
    }

    // A save that may be read but not written is played from as it is: nothing is moved.
    std::string readOnly = folderError;
    if (readOnly.empty() && ::access(path.c_str(), W_OK) != 0) readOnly = "cannot write the file: " + std::string(std::strerror(errno));
    if (strangeJournal) readOnly = journal.string() + " is not a file SQLite made (a link or a folder stands where the journal goes)";
    if (!readOnly.empty()) {
        if (looks == Looks::Empty) {
            kind = OpenProblem::Folder;
            error = path.string() + ": " + readOnly;
            return nullptr;
        }
        return OpenReadOnly(path, readOnly, strangeJournal, error, kind);
    }

    kind = OpenProblem::Damaged;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        error = path.string() + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> s(new SqliteStore(db, path));
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    // A file another process holds locked is sound but not ours now: it must not be moved aside.
    auto refuse = [&](const std::string& why) {
        error = path.string() + ": " + why;
        int code = sqlite3_errcode(db) & 0xff;
        kind = code == SQLITE_BUSY || code == SQLITE_LOCKED ? OpenProblem::InUse : OpenProblem::Damaged;
        return nullptr;
    };
    // Durability: a rollback journal (DELETE) with synchronous=EXTRA. The journal is synced before
    // the file is changed and the file before the journal goes, so a killed or powered-off save
    // rolls back to the previous one whole. FULL would stop there; EXTRA also syncs the folder
    // after the journal is deleted, so the commit itself is on the disk when WriteAll returns:
    // without it a power cut right after an acknowledged save can bring the journal back and roll
    // that save away. WAL would need two more files beside the save and shared memory.
    if (!s->Exec("PRAGMA journal_mode=DELETE;") || !s->Exec("PRAGMA synchronous=EXTRA;")) return refuse(s->lastError_);
    if (std::string fault = s->CheckIsOurSave(); !fault.empty()) return refuse(fault);
    // The table and the mark in one transaction: a file cut off between them would be a database
    // without the mark that then has to be recognised by its keys.
    const std::string setUp = std::string("BEGIN IMMEDIATE; ") + kSchema + " PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT;";
    if (s->ReadPragmaInt("application_id") != kApplicationId && !s->Exec(setUp.c_str())) {
        std::string why = s->lastError_;
        s->Exec("ROLLBACK;");
        return refuse(why);
    }
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1;", -1, &s->read_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                           -1, &s->write_, nullptr) != SQLITE_OK)
        return refuse(sqlite3_errmsg(db));
    kind = OpenProblem::None;
    return s;
}

namespace {

// A path as an SQLite URI: everything but plain characters percent-encoded.
std::string FileUri(const std::filesystem::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::OpenReadOnly(const std::filesystem::path& path, const std::string& why, bool ignoreJournal,
                                                       std::string& error, OpenProblem& kind) {
    // A journal that is no file of SQLite's is never opened: immutable reads the file alone.
    const std::string uri = FileUri(path) + (ignoreJournal ? "?immutable=1" : "?mode=ro");
    sqlite3* db = nullptr;
    kind = OpenProblem::Access;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        error = path.string() + ": " + why + ", and it cannot be read either: " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> s(new SqliteStore(db, path));
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    std::string fault = s->CheckIsOurSave();
    if (fault.empty() && s->ReadPragmaInt("application_id") != kApplicationId) fault = s->CheckOnlyGameKeys();
    if (fault.empty() && sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1;", -1, &s->read_, nullptr) != SQLITE_OK)
        fault = sqlite3_errmsg(db);
    if (!fault.empty()) {
        // Read, but not sound: damage (or not ours at all), as it would be if it could be written.
        // Only an unfinished save that cannot be rolled back here, or a lock, is no fault of it.
        const int code = sqlite3_errcode(db) & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) kind = OpenProblem::InUse;
        else if (code != SQLITE_READONLY && code != SQLITE_CANTOPEN && code != SQLITE_IOERR)
            kind = s->ReadPragmaInt("application_id") == kApplicationId ? OpenProblem::Damaged : OpenProblem::Foreign;
        error = path.string() + ": " + why + ", and it cannot be read either: " + fault;
        return nullptr;
    }
    s->readOnly_ = why;
    kind = OpenProblem::None;
    return s;
}

std::string SqliteStore::CheckOnlyGameKeys() {
    sqlite3_stmt* keys = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key FROM kv ORDER BY key;", -1, &keys, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
    std::string other;
    int rc;
    while (other.empty() && (rc = sqlite3_step(keys)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(keys, 0);
        const std::string key = text ? reinterpret_cast<const char*>(text) : "";
        if (!IsGameKey(key)) other = "a database holding keys this game never writes (\"" + key.substr(0, 40) + "\")";
    }
    if (other.empty() && rc != SQLITE_DONE) other = sqlite3_errmsg(db_);
    sqlite3_finalize(keys);
    return other;
}

std::string SqliteStore::CheckIsOurSave() {
    // The first read of the file: SQLite reports here a file that is not a database at all.
    // Every schema row counts: only a file with none is new (a damaged type must not make a file
    // look new and skip the checks below).
    std::vector<std::string> tables;
    int rows = 0;
    sqlite3_stmt* schema = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema ORDER BY name;", -1, &schema, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    int rc;
    while ((rc = sqlite3_step(schema)) == SQLITE_ROW) {
        ++rows;
        const auto* type = sqlite3_column_text(schema, 0);
        const auto* name = sqlite3_column_text(schema, 1);
        if (type && std::string_view(reinterpret_cast<const char*>(type)) == "table")
            tables.emplace_back(name ? reinterpret_cast<const char*>(name) : "(no name)");
    }
    sqlite3_finalize(schema);
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db_);

    if (int id = ReadPragmaInt("application_id"); id != kApplicationId && id != 0)
        return "another program's database (application id " + std::to_string(id) + ")";
    if (rows == 0) return IntegrityVerdict();  // a new file
    if (tables.empty()) return "damaged (its schema names no table)";
    if (tables != std::vector<std::string>{"kv"}) {
        std::string names;
        for (const auto& t : tables) names += (names.empty() ? "" : ", ") + t;
        return "another program's database (tables: " + names + ")";
    }
    std::vector<std::string> columns;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid;", -1, &info, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    auto text = [&](int column) {
        const auto* t = sqlite3_column_text(info, column);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    while (sqlite3_step(info) == SQLITE_ROW) columns.push_back(text(0) + " " + text(1) + " " + std::to_string(sqlite3_column_int(info, 2)));
    sqlite3_finalize(info);
    if (columns != std::vector<std::string>{"key TEXT 1", "value INTEGER 0"}) return "another program's database (its kv table differs)";
    return IntegrityVerdict();
}

std::string SqliteStore::IntegrityVerdict() {
    // A file cut short or overwritten in the middle still has a readable first page. The full
    // check, not quick_check: keys out of order pass the quick one, and then a save can write a
    // second copy of a key that later reads as the old value. A save is a few pages: it is cheap.
    sqlite3_stmt* check = nullptr;
    std::string verdict = "cannot check the file";
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1);", -1, &check, nullptr) == SQLITE_OK) {
        int rc = sqlite3_step(check);
        const auto* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        verdict = text ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(db_);
    }
    sqlite3_finalize(check);
    if (verdict != "ok") return "damaged (" + verdict + ")";
    return {};
}

int SqliteStore::ReadPragmaInt(const char* name) {
    sqlite3_stmt* stmt = nullptr;
    int value = 0;
    std::string sql = std::string("PRAGMA ") + name + ";";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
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

namespace {

// A stored value as the game reads it: every value other than 0 stays other than 0. A plain cast
// would read 2^32 as 0 and 0.5, or any text, as 0, that is as false. Integers beyond 32 bits keep
// their sign at the nearest end of the range; a real keeps its sign; text and blobs (only another
// tool writes them: the column's type turns numeric text into numbers) are not 0.
std::optional<std::int32_t> StoredValue(sqlite3_stmt* row, int column) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max(), kMin = std::numeric_limits<std::int32_t>::min();
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(sqlite3_column_int64(row, column), kMin, kMax));
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(row, column);
            if (v == 0) return 0;
            if (std::isnan(v)) return 1;
            if (v > 0) return static_cast<std::int32_t>(std::clamp(std::ceil(v), 1.0, static_cast<double>(kMax)));
            return static_cast<std::int32_t>(std::clamp(std::floor(v), static_cast<double>(kMin), -1.0));
        }
        case SQLITE_NULL: return std::nullopt;
        default: return 1;
    }
}

}  // namespace

std::optional<std::int32_t> SqliteStore::Read(std::string_view key) {
    sqlite3_reset(read_);
    sqlite3_bind_text(read_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::int32_t> value;
    if (sqlite3_step(read_) == SQLITE_ROW) value = StoredValue(read_, 0);
    sqlite3_reset(read_);
    return value;
}

bool SqliteStore::WriteAll(std::span<const engine::StoreEntry> entries) {
    if (!readOnly_.empty()) {
        lastError_ = "saving is off: " + readOnly_;
        return false;
    }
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
    while (sqlite3_step(all) == SQLITE_ROW) {
        const auto* key = sqlite3_column_text(all, 0);
        if (key) out.push_back({reinterpret_cast<const char*>(key), StoredValue(all, 1).value_or(0)});
    }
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
