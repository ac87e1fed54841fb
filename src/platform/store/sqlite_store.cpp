#include "platform/store/sqlite_store.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/store/save_vfs.h"

namespace store {

namespace {

// The game's table. STRICT is not used: it needs SQLite 3.37, and Debian 12 has 3.40, but the
// file must stay readable by older tools people may use to look into a save.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";
// The table as SQLite keeps it in the schema once made.
constexpr const char* kTableSql = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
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

// The kind of fault an errno of opening or reading a file is: a right the player lacks, or a
// disk that failed to give the bytes. Neither says anything of what the file holds.
OpenProblem ProblemOfErrno(int error) {
    return error == EACCES || error == EPERM ? OpenProblem::Access : OpenProblem::Unreadable;
}

// `why` names what it is when it is not ours.
Looks LookAtHeader(const std::filesystem::path& path, OpenProblem& kind, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int openError = errno;
        kind = openError == ELOOP || openError == ENXIO ? OpenProblem::NotAFile : ProblemOfErrno(openError);
        why = openError == ELOOP ? "a link, not a file" : openError == ENXIO ? "not a regular file" : std::string("cannot be read: ") + std::strerror(openError);
        return Looks::NoDatabase;
    }
    struct stat info {};
    unsigned char header[100] = {};
    ssize_t got = -1;
    int readError = 0;
    for (int attempt = 0; attempt < 3 && got < 0; ++attempt) {
        got = -1;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::pread(fd, header, sizeof header, 0);
        readError = errno;
        if (!S_ISREG(info.st_mode)) break;
    }
    ::close(fd);
    if (!S_ISREG(info.st_mode)) {
        kind = OpenProblem::NotAFile;
        why = "not a regular file";
        return Looks::NoDatabase;
    }
    if (got < 0) {
        kind = ProblemOfErrno(readError);
        why = std::string("cannot be read: ") + std::strerror(readError);
        return Looks::NoDatabase;
    }
    if (info.st_size == 0) return Looks::Empty;
    kind = OpenProblem::Foreign;
    if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) {
        why = "not a database of this game (no SQLite header)";
        return Looks::NoDatabase;
    }
    // The game's saves keep a rollback journal; a WAL database is someone else's, and opening it
    // would make -wal and -shm files beside it.
    if (header[18] == 2 || header[19] == 2) {
        why = "another program's database (in WAL mode, which this game never writes)";
        return Looks::OtherDatabase;
    }
    const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) | (std::uint32_t{header[70]} << 8) | header[71];
    if (id == static_cast<std::uint32_t>(kApplicationId)) return Looks::OurSave;
    if (id == 0) return Looks::UnmarkedDatabase;
    why = "another program's database (application id " + std::to_string(static_cast<std::int32_t>(id)) + ")";
    return Looks::OtherDatabase;
}

// A new save, made private from its first byte.
bool CreateSaveFile(const std::filesystem::path& path, const std::filesystem::path& dir, std::string& error, OpenProblem& kind) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        kind = errno == ENOSPC || errno == EDQUOT ? OpenProblem::DiskFull : OpenProblem::Folder;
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

// The path SQLite is given: the folder with its links resolved, as SQLITE_OPEN_NOFOLLOW refuses a
// link anywhere in the path, and the file's own name, where a link stays refused.
std::filesystem::path ResolvedFolder(const std::filesystem::path& path) {
    std::error_code ec;
    const auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    auto real = std::filesystem::canonical(dir, ec);
    return ec ? path : real / path.filename();
}

// What a failed SQLite call says of the file. Only a file SQLite read whole and found wrong is
// damaged: a read the system refused, a file it could not open, a full disk say nothing of it.
OpenProblem ProblemOf(sqlite3* db, int readErrorsBefore) {
    if (ReadErrorsSoFar() != readErrorsBefore) return OpenProblem::Unreadable;
    switch (sqlite3_errcode(db) & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenProblem::InUse;
        case SQLITE_FULL: return OpenProblem::DiskFull;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
        case SQLITE_READONLY: return OpenProblem::Unreadable;
        case SQLITE_PERM:
        case SQLITE_AUTH: return OpenProblem::Access;
        default: return OpenProblem::Damaged;
    }
}

// An open the disk failed is tried again after a short pause before the save counts as unreadable.
constexpr int kOpenTries = 3;
constexpr auto kRetryPause = std::chrono::milliseconds(30);

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, std::string& error, OpenProblem* problem,
                                               bool takeEmpty) {
    OpenProblem ignored;
    OpenProblem& kind = problem ? *problem : ignored;
    std::unique_ptr<SqliteStore> s;
    for (int attempt = 1;; ++attempt) {
        s = OpenOnce(path, error, kind, takeEmpty);
        if (s || kind != OpenProblem::Unreadable || attempt == kOpenTries) break;
        std::this_thread::sleep_for(kRetryPause);
    }
    if (s || (kind != OpenProblem::Unreadable && kind != OpenProblem::DiskFull)) return s;
    // Not the file's fault: it is played from as it is, if it can be read at all.
    std::string readError;
    OpenProblem readKind = OpenProblem::None;
    const std::string why = kind == OpenProblem::DiskFull ? "disk full: " + error : "cannot read it whole: " + error;
    if (auto readOnly = OpenReadOnly(path, why, false, readError, readKind)) return readOnly;
    return nullptr;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenOnce(const std::filesystem::path& path, std::string& error, OpenProblem& kind,
                                                   bool takeEmpty) {
    kind = OpenProblem::Folder;
    const auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!MakePrivateFolders(path.parent_path(), error)) return nullptr;
    const auto resolved = ResolvedFolder(path);
    // SQLite writes its journal beside the file, so a folder it cannot write cannot take a save.
    std::string folderError;
    if (::access(dir.c_str(), W_OK | X_OK) != 0) folderError = "cannot write in the folder " + dir.string() + ": " + std::strerror(errno);
    Looks looks = Looks::Empty;
    // SQLite opens whatever stands where the journal goes; only a file it made may be there: a
    // regular file with no other name (a hard link's target would be overwritten). A -wal file is
    // never the game's: SQLite would play it into the save.
    std::string strange;
    const std::filesystem::path journal = path.string() + "-journal";
    struct stat neighbour {};
    if (::lstat(journal.c_str(), &neighbour) == 0 && (!S_ISREG(neighbour.st_mode) || neighbour.st_nlink > 1))
        strange = journal.string() + " is not a file SQLite made (a link, a folder or a file with another name stands where the journal goes)";
    else if (::lstat((path.string() + "-wal").c_str(), &neighbour) == 0)
        strange = path.string() + "-wal stands beside it, and this game never writes one";
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) {
            kind = ProblemOfErrno(errno);
            error = path.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        error = !folderError.empty() ? folderError : strange;
        if (!error.empty() || !CreateSaveFile(path, dir, error, kind)) return nullptr;
    } else if (!S_ISREG(entry.st_mode)) {
        kind = OpenProblem::NotAFile;
        error = path.string() + ": " + (S_ISLNK(entry.st_mode) ? "a link, not a file" : "not a regular file");
        return nullptr;
    } else {
        std::string why;
        looks = LookAtHeader(path, kind, why);
        if (looks == Looks::NoDatabase || looks == Looks::OtherDatabase) {
            error = path.string() + ": " + why;
            return nullptr;
        }
        if (looks == Looks::Empty && !takeEmpty) {
            kind = OpenProblem::Foreign;
            error = path.string() + ": an empty file, not a save of this game";
            return nullptr;
        }
        if (looks == Looks::UnmarkedDatabase && strange.empty()) {
            // An older save carries no mark: it counts as ours only when all it holds is ours.
            // Read-only, so another program's file is never changed by the look.
            const int readErrors = ReadErrorsSoFar();
            sqlite3* look = nullptr;
            if (sqlite3_open_v2(resolved.c_str(), &look, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, SaveVfsName()) != SQLITE_OK) {
                error = path.string() + ": " + (look ? sqlite3_errmsg(look) : "cannot open");
                kind = look ? ProblemOf(look, readErrors) : OpenProblem::Unreadable;
                if (kind == OpenProblem::Damaged) kind = OpenProblem::Foreign;
                sqlite3_close(look);
                return nullptr;
            }
            SqliteStore unmarked(look, path);
            sqlite3_busy_timeout(look, kBusyMilliseconds);
            Verdict fault = unmarked.CheckIsOurSave(readErrors);
            if (fault.why.empty()) fault = unmarked.CheckOnlyGameKeys(readErrors);
            if (!fault.why.empty()) {
                kind = fault.kind == OpenProblem::Damaged ? OpenProblem::Foreign : fault.kind;
                error = path.string() + ": " + fault.why;
                return nullptr;
            }
        }
    }

    // A save that may be read but not written is played from as it is: nothing is moved.
    std::string readOnly = folderError;
    if (readOnly.empty() && ::access(path.c_str(), W_OK) != 0) readOnly = "cannot write the file: " + std::string(std::strerror(errno));
    if (!strange.empty()) readOnly = strange;
    if (!readOnly.empty()) {
        if (looks == Looks::Empty) {
            kind = OpenProblem::Folder;
            error = path.string() + ": " + readOnly;
            return nullptr;
        }
        return OpenReadOnly(path, readOnly, !strange.empty(), error, kind);
    }

    const int readErrors = ReadErrorsSoFar();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(resolved.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, SaveVfsName()) != SQLITE_OK) {
        error = path.string() + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        // A file that cannot be opened may be sound: it is never damage.
        kind = db && ProblemOf(db, readErrors) == OpenProblem::InUse ? OpenProblem::InUse : OpenProblem::Unreadable;
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> s(new SqliteStore(db, path));
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    auto refuse = [&](const Verdict& why) {
        error = path.string() + ": " + why.why;
        kind = why.kind;
        return nullptr;
    };
    // Durability: a rollback journal (DELETE) with synchronous=EXTRA. The journal is synced before
    // the file is changed and the file before the journal goes, so a killed or powered-off save
    // rolls back to the previous one whole. FULL would stop there; EXTRA also syncs the folder
    // after the journal is deleted, so the commit itself is on the disk when WriteAll returns:
    // without it a power cut right after an acknowledged save can bring the journal back and roll
    // that save away. WAL would need two more files beside the save and shared memory.
    if (!s->Exec("PRAGMA journal_mode=DELETE;") || !s->Exec("PRAGMA synchronous=EXTRA;"))
        return refuse({ProblemOf(db, readErrors), s->lastError_});
    if (Verdict fault = s->CheckIsOurSave(readErrors); !fault.why.empty()) return refuse(fault);
    // The table and the mark in one transaction: a file cut off between them would be a database
    // without the mark that then has to be recognised by its keys.
    const std::string setUp = std::string("BEGIN IMMEDIATE; ") + kSchema + " PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT;";
    int id = 0;
    if (!s->ReadPragmaInt("application_id", id)) return refuse({ProblemOf(db, readErrors), sqlite3_errmsg(db)});
    if (id != kApplicationId && !s->Exec(setUp.c_str())) {
        Verdict why{ProblemOf(db, readErrors), s->lastError_};
        s->Exec("ROLLBACK;");
        return refuse(why);
    }
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1;", -1, &s->read_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                           -1, &s->write_, nullptr) != SQLITE_OK)
        return refuse({ProblemOf(db, readErrors), sqlite3_errmsg(db)});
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
    const std::string uri = FileUri(ResolvedFolder(path)) + (ignoreJournal ? "?immutable=1" : "?mode=ro");
    const int readErrors = ReadErrorsSoFar();
    sqlite3* db = nullptr;
    kind = OpenProblem::Access;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, SaveVfsName()) != SQLITE_OK) {
        error = path.string() + ": " + why + ", and it cannot be read either: " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> s(new SqliteStore(db, path));
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    Verdict fault = s->CheckIsOurSave(readErrors);
    int id = 0;
    if (fault.why.empty() && !s->ReadPragmaInt("application_id", id)) fault = {ProblemOf(db, readErrors), sqlite3_errmsg(db)};
    if (fault.why.empty() && id != kApplicationId) fault = s->CheckOnlyGameKeys(readErrors);
    if (fault.why.empty() && sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1;", -1, &s->read_, nullptr) != SQLITE_OK)
        fault = {ProblemOf(db, readErrors), sqlite3_errmsg(db)};
    if (!fault.why.empty()) {
        // Read, but not sound: damage (or not ours at all), as it would be if it could be written.
        // An unfinished save that cannot be rolled back here, a lock or a failing disk is no fault
        // of the file.
        kind = fault.kind == OpenProblem::Damaged || fault.kind == OpenProblem::Foreign ? fault.kind
               : fault.kind == OpenProblem::InUse                                       ? OpenProblem::InUse
                                                                                        : OpenProblem::Access;
        error = path.string() + ": " + why + ", and it cannot be read either: " + fault.why;
        return nullptr;
    }
    s->readOnly_ = why;
    kind = OpenProblem::None;
    return s;
}

SqliteStore::Verdict SqliteStore::CheckOnlyGameKeys(int readErrors) {
    sqlite3_stmt* keys = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key FROM kv ORDER BY key;", -1, &keys, nullptr) != SQLITE_OK)
        return {ProblemOf(db_, readErrors), sqlite3_errmsg(db_)};
    Verdict other;
    int rc;
    while (other.why.empty() && (rc = sqlite3_step(keys)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(keys, 0);
        const std::string key = text ? reinterpret_cast<const char*>(text) : "";
        if (!IsGameKey(key)) other = {OpenProblem::Foreign, "a database holding keys this game never writes (\"" + key.substr(0, 40) + "\")"};
    }
    if (other.why.empty() && rc != SQLITE_DONE) other = {ProblemOf(db_, readErrors), sqlite3_errmsg(db_)};
    sqlite3_finalize(keys);
    return other;
}

SqliteStore::Verdict SqliteStore::CheckIsOurSave(int readErrors) {
    // The first read of the file: SQLite reports here a file that is not a database at all.
    // Every schema row counts: only a file with none is new (a damaged type must not make a file
    // look new and skip the checks below). Nothing but the game's one table may be there: a
    // trigger, a view or an index would run or change what a save does.
    std::vector<std::string> tables, others;
    std::string tableSql;
    int rows = 0;
    sqlite3_stmt* schema = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_schema ORDER BY name;", -1, &schema, nullptr) != SQLITE_OK)
        return {ProblemOf(db_, readErrors), sqlite3_errmsg(db_)};
    auto text = [](sqlite3_stmt* row, int column) {
        const auto* t = sqlite3_column_text(row, column);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    int rc;
    while ((rc = sqlite3_step(schema)) == SQLITE_ROW) {
        ++rows;
        const std::string type = text(schema, 0), name = sqlite3_column_type(schema, 1) == SQLITE_NULL ? "(no name)" : text(schema, 1);
        if (type == "table") {
            tables.push_back(name);
            if (name == "kv") tableSql = text(schema, 2);
        } else {
            others.push_back(type + " " + name);
        }
    }
    sqlite3_finalize(schema);
    if (rc != SQLITE_DONE) return {ProblemOf(db_, readErrors), sqlite3_errmsg(db_)};
    // Reading the schema may have met a read error SQLite took for the end of the table.
    if (ReadErrorsSoFar() != readErrors) return {OpenProblem::Unreadable, "cannot read it: disk I/O error"};

    int id = 0;
    if (!ReadPragmaInt("application_id", id)) return {ProblemOf(db_, readErrors), sqlite3_errmsg(db_)};
    if (id != kApplicationId && id != 0) return {OpenProblem::Foreign, "another program's database (application id " + std::to_string(id) + ")"};
    if (rows == 0) return IntegrityVerdict(readErrors);  // a new file
    if (tables.empty()) return {OpenProblem::Damaged, "damaged (its schema names no table)"};
    auto list = [](const std::vector<std::string>& names) {
        std::string all;
        for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
        return all;
    };
    if (tables != std::vector<std::string>{"kv"}) return {OpenProblem::Foreign, "another program's database (tables: " + list(tables) + ")"};
    if (!others.empty()) return {OpenProblem::Foreign, "another program's database (beside its kv table: " + list(others) + ")"};
    if (tableSql != kTableSql) return {OpenProblem::Foreign, "another program's database (its kv table differs)"};
    return IntegrityVerdict(readErrors);
}

SqliteStore::Verdict SqliteStore::IntegrityVerdict(int readErrors) {
    // A file cut short or overwritten in the middle still has a readable first page. The full
    // check, not quick_check: keys out of order pass the quick one, and then a save can write a
    // second copy of a key that later reads as the old value. A save is a few pages: it is cheap.
    sqlite3_stmt* check = nullptr;
    std::string verdict = "cannot check the file";
    int rc = SQLITE_ERROR;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1);", -1, &check, nullptr) == SQLITE_OK) {
        rc = sqlite3_step(check);
        const auto* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        verdict = text ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(db_);
    }
    sqlite3_finalize(check);
    // The check reports a page the disk would not give as one of its findings.
    if (ReadErrorsSoFar() != readErrors) return {OpenProblem::Unreadable, "cannot read it: disk I/O error (" + verdict + ")"};
    if (rc != SQLITE_ROW) return {ProblemOf(db_, readErrors), verdict};
    if (verdict != "ok") return {OpenProblem::Damaged, "damaged (" + verdict + ")"};
    return {};
}

bool SqliteStore::ReadPragmaInt(const char* name, int& value) {
    sqlite3_stmt* stmt = nullptr;
    std::string sql = std::string("PRAGMA ") + name + ";";
    const bool read = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
    if (read) value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return read;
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
    lastCode_ = sqlite3_errcode(db_) & 0xff;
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

template <class Attempt>
bool SqliteStore::ReadWithRetries(std::string_view key, Attempt attempt) {
    readFault_.clear();
    std::string failed;
    for (int tries = 1; tries <= kOpenTries; ++tries) {
        if (tries > 1) std::this_thread::sleep_for(kRetryPause);
        const int readErrors = ReadErrorsSoFar();
        failed = attempt();
        if (failed.empty() && ReadErrorsSoFar() != readErrors) failed = "disk I/O error";
        if (failed.empty()) return true;
    }
    readFault_ = "cannot read " + (key.empty() ? "" : std::string(key) + " from ") + path_.string() + ": " + failed;
    if (readOnly_.empty()) readOnly_ = "a read of the save failed (" + failed + "), and a save now could write over what was not read";
    return false;
}

std::optional<std::int32_t> SqliteStore::Read(std::string_view key) {
    std::optional<std::int32_t> value;
    const bool read = ReadWithRetries(key, [&]() -> std::string {
        sqlite3_reset(read_);
        sqlite3_bind_text(read_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(read_);
        value.reset();
        if (rc == SQLITE_ROW) value = StoredValue(read_, 0);
        std::string failed = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
        sqlite3_reset(read_);
        return failed;
    });
    return read ? value : std::nullopt;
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
            lastCode_ = sqlite3_errcode(db_) & 0xff;
            lastError_ = sqlite3_errmsg(db_);
            sqlite3_reset(write_);
            Exec("ROLLBACK;");
            return false;
        }
    }
    sqlite3_reset(write_);
    writeCaveat_.clear();
    if (!Exec("COMMIT;")) {
        std::string commitError = lastError_;
        const int commitCode = lastCode_;
        // Only the folder's sync after the journal went failed: the file holds the new save, and
        // what is not sure is that a power cut now would keep it. A second sync may get through.
        if (sqlite3_extended_errcode(db_) == SQLITE_IOERR_DIR_FSYNC && sqlite3_get_autocommit(db_)) {
            const std::string folder = ResolvedFolder(path_).parent_path().string();
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool synced = fd >= 0 && ::fsync(fd) == 0;
            const int syncError = errno;
            if (fd >= 0) ::close(fd);
            if (!synced)
                writeCaveat_ = "the system did not confirm that the folder " + folder + " reached the disk (" + std::strerror(syncError) +
                               "): the save is in the file, but a power cut before the system writes the folder could bring back the previous one";
            return true;
        }
        Exec("ROLLBACK;");
        lastError_ = commitError;
        lastCode_ = commitCode;
        return false;
    }
    return true;
}

engine::SaveFailure SqliteStore::LastFailure() const {
    if (!readOnly_.empty()) return engine::SaveFailure::NotAllowed;
    switch (lastCode_) {
        case SQLITE_FULL: return engine::SaveFailure::Full;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return engine::SaveFailure::NotAllowed;
        default: return engine::SaveFailure::Failed;
    }
}

std::vector<engine::StoreEntry> SqliteStore::Dump() {
    std::vector<engine::StoreEntry> out;
    const bool read = ReadWithRetries({}, [&]() -> std::string {
        out.clear();
        sqlite3_stmt* all = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv ORDER BY key;", -1, &all, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(all)) == SQLITE_ROW) {
            const auto* key = sqlite3_column_text(all, 0);
            if (key) out.push_back({reinterpret_cast<const char*>(key), StoredValue(all, 1).value_or(0)});
            rc = SQLITE_OK;
        }
        std::string failed = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
        sqlite3_finalize(all);
        return failed;
    });
    // Never half a save: nothing, and saving off, as for a failed Read.
    if (!read) out.clear();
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
