// The game starts on whatever save file it finds: a file that is not its save is kept aside and
// an empty save takes its place; a folder it may not write leaves it playing without saving. In
// both cases the log says so once, naming the place.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <sys/sysmacros.h>
#include <thread>

#include "app/headless_host.h"
#include "app/run.h"
#include "platform/linux/save_path.h"
#include "platform/store/open_or_recover.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own folder for as long as the object lives. The random number in the name keeps
// parallel or repeated runs out of each other's files.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("roomescape-hostile-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~TempDir() {
        // Both calls take the error code, so a cleanup that fails is ignored rather than thrown
        // out of a destructor.
        std::error_code ec;
        // One test leaves a subfolder named "locked" with mode 0555, and a user other than root
        // could not delete entries in it until the owner's rights are back. Where there is no such
        // subfolder, the error is simply dropped.
        fs::permissions(path / "locked", fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

// A file that cannot be opened reads as an empty string, the same as an empty file. Callers that
// need real content have to check for that themselves.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, and the
    // next line can already open the file. Earlier content is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs all the statements in `sql` over one connection. The asserts leave only this helper, so a
// caller that depends on the file being made must check it afterwards.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real save of the game with every flag written, large enough to span several pages.
std::string GoodSaveBytes(const fs::path& dir) {
    // The scratch file good.db stays in `dir` after the call, so a test that lists that folder has
    // to expect the name.
    const auto file = dir / "good.db";
    std::string error;
    auto s = store::SqliteStore::Open(file, error);
    EXPECT_NE(s, nullptr) << error;
    std::vector<engine::StoreEntry> entries;
    // Adding 1000 and dropping the first digit pads the number to three places: 7 becomes "1007"
    // and then "flag007". The values cycle through 0, 1 and 2, so flag000 holds 0 and flag001
    // holds 1, which later tests read back.
    for (int i = 0; i < 256; ++i) entries.push_back({"flag" + std::to_string(1000 + i).substr(1), i % 3});
    // With the 256 flags this makes 2256 entries, the count other tests expect when they check
    // that a save was read whole.
    for (int i = 0; i < 2000; ++i) entries.push_back({"padding-key-" + std::to_string(i), i});
    EXPECT_TRUE(s->WriteAll(entries));
    // The store is closed before the bytes are read, so that the file is complete and no
    // connection is still at work on it.
    s.reset();
    return ReadBytes(file);
}

// The game's own table, as the game makes it.
constexpr const char* kOurTable = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                                  "INSERT INTO kv VALUES ('flag001', 1);";

// Keeps the lines that contain `part` anywhere, in log order. Tests check that the result has size
// 1 to show that something was said exactly once.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> found;
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) found.push_back(l);
    return found;
}

// Starts the headless game on `file` and runs it past the splash screen.
std::unique_ptr<app::HeadlessHost> StartGameOn(const fs::path& file, const std::string& content = "") {
    app::Options options;
    options.headless = true;
    options.store = file.string();
    options.content = content;
    std::string error;
    auto host = app::HeadlessHost::Create(options, error);
    if (!host || !host->Start(error)) {
        // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
        // and null returned; callers must test for null before using the host.
        ADD_FAILURE() << error;
        return nullptr;
    }
    for (int i = 0; i < 200; ++i) host->Frame();
    return host;
}

// Lists one level only, and a link counts under its own name. The set makes two listings
// comparable, since a directory iterator gives no fixed order.
std::set<std::string> NamesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Checks that the bad file went aside whole, said once, and that an empty save took its place.
void ExpectKeptAsideAndReplaced(const fs::path& file, const std::string& original, const std::vector<std::string>& log,
                                engine::KeyValueStore& store, const char* reason) {
    // The name of the file set aside begins with the original path, so one log line can satisfy
    // both this filter and the later check for where the file went.
    auto said = LinesWith(log, file.string());
    ASSERT_EQ(said.size(), 1u) << "said once, naming the file";
    EXPECT_NE(said[0].find(reason), std::string::npos) << said[0];

    std::vector<fs::path> kept;
    // The prefix is fixed, so this helper works only for a file called save.db.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with("save.db.bad-")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), original) << "the bad file is kept byte for byte";
    EXPECT_NE(said[0].find(kept[0].string()), std::string::npos) << "the message says where it went";

    EXPECT_TRUE(store.Dump().empty());
    // Exactly these two entries are what ExpectTheNewSaveHolds looks for, so the two helpers go
    // together, with the store closed in between.
    std::vector<engine::StoreEntry> save{{"flag000", 1}, {"gd001", 1}};
    ASSERT_TRUE(store.WriteAll(save));
}

// Reads the save through a fresh connection, which shows that the entries reached the disk and not
// just the memory of the store that wrote them. Release that store first.
void ExpectTheNewSaveHolds(const fs::path& file) {
    std::string error;
    auto reopened = store::SqliteStore::Open(file, error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->Dump(), std::vector<engine::StoreEntry>({{"flag000", 1}, {"gd001", 1}}));
    EXPECT_EQ(reopened->IntegrityCheck(), "ok");
    // A newly made save must be 0600, readable and writable by its owner alone. The mask leaves
    // out special bits such as set-uid.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// At the game's own save path every bad file goes aside; a file the player names with --store
// goes aside only when it is plainly a save of this game, and is refused untouched otherwise.
TEST(HostileStore, ABadFileIsKeptAsideAndAnEmptySaveTakesItsPlace) {
    struct Case {
        const char* what;
        // Puts the bad file at `file`; `dir` is its parent and offers room for scratch files. It
        // is called twice per case, each time in a new folder.
        std::function<void(const fs::path& file, const fs::path& dir)> make;
        bool ours;           // plainly a (damaged) save of this game
        const char* reason;  // part of the message
    } cases[] = {
        {"a save cut short", [](const fs::path& file, const fs::path& dir) {
             auto good = GoodSaveBytes(dir);
             // The first half still starts with SQLite's header, so the file is recognised as a
             // database and has to be caught by the missing pages. This differs from the random
             // bytes below, which fail at the header.
             WriteBytes(file, good.substr(0, good.size() / 2));
         }, true, "malformed"},
        {"random bytes", [](const fs::path& file, const fs::path&) {
             // The fixed seed yields the same 8192 bytes in every run, so the outcome cannot
             // depend on chance.
             std::mt19937 random(3);
             std::string junk(8192, '\0');
             for (auto& c : junk) c = static_cast<char>(random());
             WriteBytes(file, junk);
         }, false, "no SQLite header"},
        {"another program's SQLite file", [](const fs::path& file, const fs::path&) {
             RunSql(file, "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('a', '1');");
         }, false, "another program's database (tables: contacts)"},
        {"another program's table named like ours", [](const fs::path& file, const fs::path&) {
             // The table name matches but its columns do not, so the name alone must not make a
             // file ours.
             RunSql(file, "CREATE TABLE kv (k BLOB, v BLOB); INSERT INTO kv VALUES (x'00', x'01');");
         }, false, "another program's database"},
        {"a table like ours holding other keys", [](const fs::path& file, const fs::path&) {
             // The schema is right here and flag001 is a known key; the single foreign key
             // "volume" is enough to refuse the file, and the message has to quote it.
             RunSql(file, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                          "INSERT INTO kv VALUES ('flag001', 1), ('volume', 7);");
         }, false, "keys this game never writes (\"volume\")"},
        {"a save whose keys are out of order (a fuzzer finding: quick_check passes it)", [](const fs::path& file, const fs::path&) {
             fs::copy_file(fs::path(ROOMESCAPE_TEST_DATA_DIR) / "../fuzz/store_file/keys-out-of-order-pass-quick-check.db", file);
         }, true, "damaged (row not in PRIMARY KEY order"},
        {"a save whose table entry is damaged (a fuzzer finding: it looked like a new file)", [](const fs::path& file, const fs::path&) {
             fs::copy_file(fs::path(ROOMESCAPE_TEST_DATA_DIR) / "../fuzz/store_file/null-key-after-a-damaged-page.db", file);
         }, true, "damaged (its schema names no table)"},
        {"a database marked as another program's", [](const fs::path& file, const fs::path&) {
             // Table and columns match the game's, which leaves the application id as the only
             // thing that tells this file apart.
             RunSql(file, "PRAGMA application_id = 12345; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;");
         }, false, "application id 12345"},
        // Our table with something beside it: a trigger would run on every save.
        {"our table and a trigger that empties it", [](const fs::path& file, const fs::path&) {
             // After the first UPDATE this trigger would delete every row, so a store that
             // accepted the file would lose the save it had just written.
             RunSql(file, kOurTable + std::string("CREATE TRIGGER wipe AFTER UPDATE ON kv BEGIN DELETE FROM kv; END;"));
         }, false, "beside its kv table: trigger wipe"},
        {"our table and a view", [](const fs::path& file, const fs::path&) {
             RunSql(file, kOurTable + std::string("CREATE VIEW seen AS SELECT key FROM kv;"));
         }, false, "beside its kv table: view seen"},
        {"our table and an index", [](const fs::path& file, const fs::path&) {
             RunSql(file, kOurTable + std::string("CREATE INDEX byvalue ON kv (value);"));
         }, false, "beside its kv table: index byvalue"},
        {"our table and another", [](const fs::path& file, const fs::path&) {
             RunSql(file, kOurTable + std::string("CREATE TABLE notes (t TEXT);"));
         }, false, "tables: kv, notes"},
        {"our mark on another schema", [](const fs::path& file, const fs::path&) {
             // The mark without the table does not count: the file must still be judged by its
             // schema and reported by the tables it holds.
             RunSql(file, "PRAGMA application_id = 1382892915; CREATE TABLE contacts (name TEXT);");
         }, false, "tables: contacts"},
        {"our mark, our table and a trigger", [](const fs::path& file, const fs::path&) {
             // Even mark and table together do not outweigh an extra object in the schema.
             RunSql(file, "PRAGMA application_id = 1382892915;" + std::string(kOurTable) +
                          "CREATE TRIGGER wipe AFTER UPDATE ON kv BEGIN DELETE FROM kv; END;");
         }, false, "beside its kv table: trigger wipe"},
        {"our table, written in another way", [](const fs::path& file, const fs::path&) {
             // Column names and types are the same, but the added CHECK would reject a value of 2,
             // so the table definition must match beyond its columns.
             RunSql(file, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK (value < 2)) WITHOUT ROWID;");
         }, false, "its kv table differs"},
        {"another program's database in WAL mode", [](const fs::path& file, const fs::path&) {
             // SQLite records WAL mode in the database file itself, so it is still in force after
             // RunSql has closed its connection.
             RunSql(file, "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;");
         }, false, "in WAL mode"},
    };
    // Each case runs twice: first through OpenOrRecover, where any bad file is moved aside, then
    // as a file named by the player, where `ours` decides between recovery and refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SCOPED_TRACE("at the game's own save path");
            TempDir dir;
            const auto file = dir.path / "save.db";
            c.make(file, dir.path);
            const std::string original = ReadBytes(file);
            // Stops a case whose file was not made. Without this check, a failed setup would go on
            // as a test of a missing or empty file.
            ASSERT_FALSE(original.empty());
            headless::RecordingLog log(false);
            auto s = store::OpenOrRecover(file, log);
            ExpectKeptAsideAndReplaced(file, original, log.Lines(), *s, c.reason);
            // The store must let go of the file before the next helper opens it again and checks
            // its integrity.
            s.reset();
            ExpectTheNewSaveHolds(file);
        }
        SCOPED_TRACE("named by --store");
        TempDir dir;
        const auto file = dir.path / "save.db";
        c.make(file, dir.path);
        const std::string original = ReadBytes(file);
        const auto mode = fs::status(file).permissions();
        // Taken after `make`, so scratch files such as good.db are part of the expected listing.
        const auto names = NamesIn(dir.path);
        if (!c.ours) {
            app::Options options;
            options.headless = true;
            options.store = file.string();
            std::string error;
            // The refusal has to come from Create already, before a host exists that could start
            // the game or write anything.
            EXPECT_EQ(app::HeadlessHost::Create(options, error), nullptr);
            EXPECT_NE(error.find("not a save of this game"), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_EQ(ReadBytes(file), original) << "not a byte changed";
            EXPECT_EQ(fs::status(file).permissions(), mode) << "nor its permissions";
            EXPECT_EQ(NamesIn(dir.path), names) << "nothing moved or made beside it";
            continue;
        }
        // A damaged save of the game is treated here as at its own path: the host starts, and the
        // same helper checks the file set aside, the log line and the empty store.
        auto host = StartGameOn(file);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->Running()->Engine().SceneName(), "gdpr") << "an empty store: consent is asked";
        ExpectKeptAsideAndReplaced(file, original, host->LogLines(), host->Store(), c.reason);
        // Destroying the host releases its store, so the reopened save is read from disk.
        host.reset();
        ExpectTheNewSaveHolds(file);
    }
}

// The command line's view of the same: a clear line and a failing exit status, and the player's
// file as it was, whatever it is.
TEST(HostileStore, AFileGivenByStoreThatIsNotOurSaveIsRefusedUntouched) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path& file, const fs::path& dir)> make;  // false: cannot be made here
        const char* found;
        // Cases that leave this out get "save.db". Only the empty file asks for another name.
        const char* name = "save.db";
    } cases[] = {
        {"the player's notes", [](const fs::path& file, const fs::path&) {
             WriteBytes(file, "buy milk\n");
             ::chmod(file.c_str(), 0644);
             return true;
         }, "no SQLite header"},
        {"a link to the player's notes", [](const fs::path& file, const fs::path& dir) {
             // The notes lie in the same folder under their own name, so the checks after the run
             // can look at both the link and its target.
             WriteBytes(dir / "notes.txt", "buy milk\n");
             fs::create_symlink(dir / "notes.txt", file);
             return true;
         }, "a link, not a file"},
        {"a folder", [](const fs::path& file, const fs::path&) { return fs::create_directory(file); }, "not a regular file"},
        {"a pipe", [](const fs::path& file, const fs::path&) { return ::mkfifo(file.c_str(), 0644) == 0; }, "not a regular file"},
        {"a device", [](const fs::path& file, const fs::path&) { return ::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "not a regular file"},
        {"a socket", [](const fs::path& file, const fs::path&) { return ::mknod(file.c_str(), S_IFSOCK | 0644, 0) == 0; },
         "not a regular file"},
        {"an empty file of another name", [](const fs::path& file, const fs::path&) {
             // An empty file has no content to be judged by, which is why this case sets a name
             // that is not the save's.
             WriteBytes(file, "");
             return true;
         }, "an empty file", "todo.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir.path / c.name;
        if (!c.make(file, dir.path)) continue;  // a device needs a right this sandbox may lack
        struct stat before {};
        // lstat describes the entry itself. With stat, the link case would record the notes behind
        // it, and a link replaced by a regular file could go unnoticed.
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        const auto names = NamesIn(dir.path);
        // Only regular files are read, because opening a pipe with no writer would block the test.
        // The check follows links, so in the link case these are the bytes of the notes.
        const std::string bytes = fs::is_regular_file(file) ? ReadBytes(file) : "";
        // Where a case has no notes.txt this does not throw, and the value is not used.
        const auto notesMode = fs::status(dir.path / "notes.txt").permissions();

        std::ostringstream out, err;
        // Goes through the same entry point as the command line and expects exit status 1, with
        // the message on the error stream and nothing on the other.
        EXPECT_EQ(app::Run({"--headless", "--frames", "1", "--store", file.string()}, out, err), 1);
        EXPECT_NE(err.str().find("roomescape: --store " + file.string() + ": not a save of this game"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.found), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << "nothing ran";

        struct stat after {};
        ASSERT_EQ(::lstat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << "type and permissions as they were";
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(NamesIn(dir.path), names) << "nothing moved or made beside it";
        // Empty for pipes, devices, sockets, folders and the empty file; for those, type, mode and
        // size have to do.
        if (!bytes.empty()) {
            EXPECT_EQ(ReadBytes(file), bytes);
        }
        // A chmod or a write through the link would change the notes and leave the link as it was,
        // so the target needs its own comparison.
        if (fs::exists(dir.path / "notes.txt")) {
            EXPECT_EQ(ReadBytes(dir.path / "notes.txt"), "buy milk\n");
            EXPECT_EQ(fs::status(dir.path / "notes.txt").permissions(), notesMode) << "the link's target keeps its permissions";
        }
    }
}

// An older save carries no application id; with only the game's keys it is still ours: it is
// read, and marked from then on.
TEST(HostileStore, AnOlderSaveWithoutTheMarkStillCounts) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    // No application id is set, so SQLite reports 0 for this file. The table and its keys are all
    // that can identify it as the game's.
    RunSql(file, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                 "INSERT INTO kv VALUES ('flag007', 1), ('flag255', 0), ('gd000', 1), ('gd001', 1);");
    ::chmod(file.c_str(), 0640);
    auto host = StartGameOn(file);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Running()->Engine().SceneName(), "title") << "the consent read from the save";
    EXPECT_EQ(host->Store().Read("flag007"), 1);
    // An accepted save is opened silently: a line naming the file would mean it had been moved
    // aside or that saving was off.
    EXPECT_TRUE(LinesWith(host->LogLines(), file.string()).empty()) << ::testing::PrintToString(host->LogLines());
    // The host must be gone before the file is opened directly, so that the mark is read from the
    // disk and no lock is in the way.
    host.reset();
    // Asks SQLite itself for the id, so the check does not rely on the store's own view of the
    // file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* id = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA application_id;", -1, &id, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(id), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(id, 0), store::SqliteStore::kApplicationId);
    sqlite3_finalize(id);
    sqlite3_close(db);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640)) << "an existing file keeps its permissions";
}

// SQLite finds a rollback journal by its name alone and may play it back into the database beside
// it. If the old journal stayed after the bad file was moved, it would sit next to the new save,
// so it has to leave that name too.
TEST(HostileStore, TheJournalOfARefusedFileNeverReachesTheNewSave) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    WriteBytes(file, "not a database, but long enough to look like one to nobody");
    WriteBytes(dir.path / "save.db-journal", "journal of the refused file");
    headless::RecordingLog log(false);
    {
        // The inner scope closes the store, so that what follows sees the folder as a finished
        // session leaves it.
        auto s = store::OpenOrRecover(file, log);
        std::vector<engine::StoreEntry> save{{"flag001", 1}};
        ASSERT_TRUE(s->WriteAll(save));
    }
    EXPECT_FALSE(fs::exists(dir.path / "save.db-journal"));
    std::string error;
    auto reopened = store::SqliteStore::Open(file, error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->Dump(), std::vector<engine::StoreEntry>({{"flag001", 1}}));
}

// Links on the way to the save's folder are the system's business (/home or XDG_DATA_HOME may be
// one): the save behind them is the save, start after start.
TEST(HostileStore, ASaveReachedThroughALinkedFolderIsTheSave) {
    TempDir dir;
    fs::create_directories(dir.path / "real-data");
    fs::create_directory_symlink(dir.path / "real-data", dir.path / "data");
    // The roomescape folder does not exist yet, so the first start has to create it through the
    // link.
    const auto file = dir.path / "data" / "roomescape" / "save.db";
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        headless::RecordingLog log(false);
        auto s = store::OpenOrRecover(file, log);
        EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
        // Each start reads what the one before wrote: nothing at start 1, then 1 at start 2 and 2
        // at start 3. A save moved aside or replaced in between would break the sequence.
        EXPECT_EQ(s->Read("flag001"), start == 1 ? std::nullopt : std::optional<std::int32_t>(start - 1));
        std::vector<engine::StoreEntry> save{{"flag001", start}};
        EXPECT_TRUE(s->WriteAll(save));
    }
    // The listing is taken in the real folder and must be exact: the save and its lock file, with
    // no file set aside after three starts.
    EXPECT_EQ(NamesIn(dir.path / "real-data" / "roomescape"), (std::set<std::string>{"save.db", "save.db.lock"}))
        << "nothing moved aside";
}

// A journal with a second name is another file's too: SQLite would write the save's old pages
// over that file. The save is played from read-only and the other file is left alone.
TEST(HostileStore, AJournalWithAnotherNameIsNeverWritten) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    WriteBytes(file, GoodSaveBytes(dir.path));
    WriteBytes(dir.path / "victim", "someone else's file");
    // A hard link gives one file two names. Anything written or truncated under the journal's name
    // would therefore happen to "victim" as well, and no symbolic link is there to give it away.
    ASSERT_EQ(::link((dir.path / "victim").c_str(), (dir.path / "save.db-journal").c_str()), 0);
    headless::RecordingLog log(false);
    auto s = store::OpenOrRecover(file, log);
    ASSERT_EQ(LinesWith(log.Lines(), "saving is off").size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_NE(log.Lines()[0].find("save.db-journal"), std::string::npos) << log.Lines()[0];
    // The good save holds flag001 as 1, so this value shows that the save was really read although
    // writing is off.
    EXPECT_EQ(s->Read("flag001"), 1) << "continues from the save";
    std::vector<engine::StoreEntry> save{{"flag001", 0}};
    EXPECT_FALSE(s->WriteAll(save));
    s.reset();
    EXPECT_EQ(ReadBytes(dir.path / "victim"), "someone else's file");
    // The exact listing also shows that no lock file was left and nothing was moved aside.
    EXPECT_EQ(NamesIn(dir.path), (std::set<std::string>{"good.db", "save.db", "save.db-journal", "victim"}));
}

TEST(HostileStore, AsideNamesNeverOverwriteAnEarlierOne) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    auto first = store::AsideName(file);
    // Occupies the first name, so the second call has to choose a different one even if both come
    // at the same moment.
    WriteBytes(first, "earlier");
    auto second = store::AsideName(file);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.string().starts_with(file.string() + ".bad-"));
}

// Checks, in the calling process, that the game starts without a save and refuses to save.
// Returns the first failed check, or null.
const char* CheckPlaysWithoutSaving(const fs::path& file, const std::string& place) {
    // The strings returned below state what was expected to hold, so a failure message names the
    // expectation that was broken.
    auto host = StartGameOn(file);
    if (!host) return "the game did not start";
    if (host->Running()->Engine().SceneName() != "gdpr") return "an empty store leads to the consent scene";
    if (LinesWith(host->LogLines(), "saving is off").size() != 1) return "says once that saving is off";
    if (LinesWith(host->LogLines(), place).size() != 1) return "names the place";
    std::vector<engine::StoreEntry> save{{"flag000", 1}};
    if (host->Store().WriteAll(save)) return "a save that cannot last is refused";
    // Refused entries must not linger in memory either, or the game would seem to have saved them
    // until the next start.
    if (!host->Store().Dump().empty()) return "the store is empty";
    return nullptr;
}

TEST(HostileStore, AFolderThatCannotHoldASaveLeavesTheGamePlayingWithoutSaving) {
    TempDir dir;
    WriteBytes(dir.path / "a-file", "x");
    struct Case {
        const char* what;
        fs::path file;
        // The path the log has to mention. In the first case it is the file that blocks the way,
        // not the save path below it.
        std::string place;
    } cases[] = {
        {"a file where the folder should be", dir.path / "a-file" / "roomescape" / "save.db", (dir.path / "a-file").string()},
        {"a folder nobody may create", "/proc/roomescape-test/save.db", "/proc/roomescape-test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* failed = CheckPlaysWithoutSaving(c.file, c.place);
        // The text is streamed only when the comparison fails, and then `failed` is not null.
        EXPECT_EQ(failed, nullptr) << failed;
    }
}

// A copy of the game's content that any user may read: a test that gives up root must not depend
// on where the checkout lives (a private folder is no place for another user to read from).
fs::path ReadableContentCopy(const fs::path& dir) {
    const auto copy = dir / "content";
    fs::copy(ROOMESCAPE_CONTENT_DIR, copy, fs::copy_options::recursive);
    // Copied files can carry the modes of the source, so each entry is set explicitly. Folders
    // also get the execute bit, without which another user could not enter them.
    for (const auto& entry : fs::recursive_directory_iterator(copy))
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
    // The recursive iterator visits what is inside the folder but not the folder itself.
    fs::permissions(copy, fs::perms(0755));
    return copy;
}

// Runs `check` in a child that gives up root (root may read and write anything) and returns what
// it reports: empty when every check held.
std::string AsAnotherUser(const std::function<std::string()>& check, uid_t user = 65534) {
    // The pipe carries the result back. After the fork the child works on its own copy of memory,
    // so neither variables it changes nor test failures it records reach the parent.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string failed = "could not drop root";
        // The group goes first, because a process that has given up root may no longer change it.
        // If the tests do not run as root, nothing is dropped and the check runs as the current
        // user.
        if (::geteuid() != 0 || (::setgid(user) == 0 && ::setuid(user) == 0)) failed = check();
        // The child leaves through _exit, which runs no destructors. A normal exit path could
        // delete the parent's TempDir while the parent still needs it.
        if (::write(pipeFds[1], failed.data(), failed.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buf[512];
    // The read ends only when no write end is open, so the parent has closed its own before this.
    // Reading comes before waitpid because a child with a message larger than the pipe's buffer
    // would otherwise wait for a reader forever.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashes may have written nothing, and an empty string means success. The added
    // text keeps such a crash from passing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += " (the child failed)";
    return said;
}

// A save the player may read but not write, or one beside a planted journal, is no damaged save:
// it stays where it is, the game continues from it and says that saving is off and why. One the
// player may not read at all stays too, and the game starts empty.
TEST(HostileStore, AnAccessProblemKeepsTheSaveAndContinuesFromItReadOnly) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& file)> make;  // after the save is written
        // Decides what the game must show: the whole save, or an empty store if the player may not
        // read it.
        bool readable;
        const char* why;  // in the line that says saving is off
    } cases[] = {
        {"a read-only file", [](const fs::path& folder, const fs::path& file) {
             ::chown(folder.c_str(), 65534, 65534);
             ::chmod(file.c_str(), 0444);
         }, true, "cannot write the file: Permission denied"},
        {"a read-only folder", [](const fs::path& folder, const fs::path&) {
             ::chmod(folder.c_str(), 0555);
         }, true, "cannot write in the folder"},
        {"a file the player may not read", [](const fs::path& folder, const fs::path& file) {
             ::chown(folder.c_str(), 65534, 65534);
             ::chmod(file.c_str(), 0600);
         }, false, "cannot be read: Permission denied"},
        {"a journal planted as a link", [](const fs::path& folder, const fs::path& file) {
             ::chown(folder.c_str(), 65534, 65534);
             ::chown(file.c_str(), 65534, 65534);
             // The victim lies outside the save's folder and is made writable for everyone, so
             // file permissions would not stop a write through the link. It stays whole only if
             // the store refuses the journal.
             WriteBytes(folder.parent_path() / "victim", "someone else's file");
             ::chmod((folder.parent_path() / "victim").c_str(), 0666);
             fs::create_symlink(folder.parent_path() / "victim", file.string() + "-journal");
         }, true, "save.db-journal is not a file SQLite made"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ::chmod(dir.path.c_str(), 0755);
        const auto content = ReadableContentCopy(dir.path);
        // TempDir's destructor restores the rights of a folder with this name, so keep the two in
        // step.
        const auto folder = dir.path / "locked";
        fs::create_directories(folder);
        const auto file = folder / "save.db";
        // The scratch good.db goes to the parent folder, which keeps it out of the listing of
        // `folder` compared later.
        WriteBytes(file, GoodSaveBytes(dir.path));
        ::chmod(file.c_str(), 0644);
        c.make(folder, file);
        // The snapshots are taken after `make`, so the planted journal belongs to the expected
        // state.
        const std::string before = ReadBytes(file);
        const auto names = NamesIn(folder);

        // The lambda reports by returned string and uses no test macros, since a failure recorded
        // in the child would be lost.
        std::string failed = AsAnotherUser([&]() -> std::string {
            auto host = StartGameOn(file, content.string());
            if (!host) return "the game did not start";
            auto said = LinesWith(host->LogLines(), "saving is off");
            if (said.size() != 1) return "says once that saving is off: " + ::testing::PrintToString(host->LogLines());
            if (said[0].find(file.string()) == std::string::npos || said[0].find(c.why) == std::string::npos)
                return "names the file and why: " + said[0];
            if (c.readable && host->Store().Read("flag001") != 1) return "continues from the save";
            // 256 flags and 2000 padding keys; a partly read save would give fewer.
            if (c.readable && host->Store().Dump().size() != 2256u) return "reads the whole save";
            if (!c.readable && !host->Store().Dump().empty()) return "an unreadable save leaves the store empty";
            std::vector<engine::StoreEntry> save{{"flag001", 0}};
            if (host->Store().WriteAll(save)) return "a save that cannot be made is refused";
            // The refused write offered 0 for flag001. Reading 1 shows that the value in use did
            // not change either.
            if (c.readable && host->Store().Read("flag001") != 1) return "the refused save changed nothing";
            return "";
        });
        EXPECT_EQ(failed, "");
        // Compared with == inside EXPECT_TRUE, so a failure prints the short message and not pages
        // of binary data.
        EXPECT_TRUE(ReadBytes(file) == before) << "the save is untouched";
        EXPECT_EQ(NamesIn(folder), names) << "nothing moved aside, nothing made beside it";
        if (fs::exists(dir.path / "victim")) {
            EXPECT_EQ(ReadBytes(dir.path / "victim"), "someone else's file");
        }
        ::chmod(folder.c_str(), 0755);
    }
}

// With no HOME, no XDG_DATA_HOME and no home in the user table, the save goes under the shared
// temporary folder: never into a folder another user prepared there.
TEST(HostileStore, WithoutAHomeTheSaveNeverGoesIntoAnotherUsersFolder) {
    const uid_t homeless = 54321;
    // With an entry in the user table, the home folder named there could be used, and the
    // temporary folder would not be tested at all.
    ASSERT_EQ(::getpwuid(homeless), nullptr) << "the test needs a user id without an entry";
    struct Case {
        const char* what;
        std::function<void(const fs::path& tmp)> plant;
        // Whether WriteAll is expected to succeed, which here means that a folder private to the
        // player could be made.
        bool saves;
    } cases[] = {
        {"nothing planted: a folder of the player's own", [](const fs::path&) {}, true},
        {"another user's open folders where the save would go", [](const fs::path& tmp) {
             // Takes both the plain name and the one with the user id, so falling back from one to
             // the other does not help.
             for (const char* name : {"roomescape", "roomescape-54321"}) {
                 fs::create_directory(tmp / name);
                 ::chown((tmp / name).c_str(), 65534, 65534);
                 ::chmod((tmp / name).c_str(), 0777);
             }
         }, false},
        {"a link to another user's folder", [](const fs::path& tmp) {
             fs::create_directory(tmp / "trap");
             ::chown((tmp / "trap").c_str(), 65534, 65534);
             ::chmod((tmp / "trap").c_str(), 0777);
             fs::create_directory_symlink(tmp / "trap", tmp / "roomescape");
             fs::create_directory_symlink(tmp / "trap", tmp / "roomescape-54321");
         }, false},
        // The temporary folder's owner points the name at a folder of the player's own.
        {"another user's link to a folder of the player's", [](const fs::path& tmp) {
             // The target would pass a check of owner and mode, as it belongs to the player with
             // 0700. What differs is the link, which lchown gives to another user without touching
             // the target.
             const auto mine = tmp.parent_path() / "mine";
             fs::create_directory(mine);
             ::chown(mine.c_str(), 54321, 54321);
             ::chmod(mine.c_str(), 0700);
             fs::create_directory_symlink(mine, tmp / "roomescape-54321");
             ::lchown((tmp / "roomescape-54321").c_str(), 65534, 65534);
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ::chmod(dir.path.c_str(), 0755);
        const auto tmp = dir.path / "tmp";
        fs::create_directory(tmp);
        ::chmod(tmp.c_str(), 01777);
        // Planting happens as the test's own user, before the child changes to the homeless one.
        c.plant(tmp);
        std::string failed = AsAnotherUser([&]() -> std::string {
            ::unsetenv("HOME");
            ::unsetenv("XDG_DATA_HOME");
            ::setenv("TMPDIR", tmp.c_str(), 1);
            // Asked for only after the environment is set. The changes are made in the child and
            // so do not reach the tests that follow.
            const auto path = linux_os::DefaultSavePath();
            headless::RecordingLog log(false);
            auto s = store::OpenOrRecover(path, log);
            std::vector<engine::StoreEntry> save{{"flag001", 1}};
            const bool saved = s->WriteAll(save);
            if (saved != c.saves) return std::string(saved ? "saved in " : "did not save in ") + path.string();
            if (!saved && LinesWith(log.Lines(), "saving is off").size() != 1) return "says why saving is off";
            if (saved) {
                struct stat folder {};
                // The mask 077 covers all rights of group and others: a folder with 0700 gives 0
                // and passes, one with 0755 leaves 055 and fails.
                if (::stat(path.parent_path().c_str(), &folder) != 0 || folder.st_uid != homeless || (folder.st_mode & 077) != 0)
                    return "the folder is private to the player: " + path.parent_path().string();
            }
            return "";
        }, homeless);
        EXPECT_EQ(failed, "");
        if (c.saves) continue;
        // Walks everything under the test's folder, including "trap" and "mine" by their own
        // paths, and catches journals and lock files as well, since their names also begin with
        // save.db.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("save.db")) << "a save made in a folder another user prepared: " << entry.path();
        }
    }
}

}  // namespace

namespace {

// A tool holding the save locked: that is no fault of the file, so nothing is moved aside. Saves
// fail while it is held; once it is free, the save is read before anything is written over it.
TEST(HostileStore, ASaveLockedByAnotherProcessIsLeftWhereItIs) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    WriteBytes(file, GoodSaveBytes(dir.path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once and holds it until the rollback. The value 5 is never
    // committed, so it must not appear in any later read.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE kv SET value = 5 WHERE key = 'flag000';", nullptr, nullptr, nullptr), SQLITE_OK);

    headless::RecordingLog log(false);
    auto s = store::OpenOrRecover(file, log);
    std::vector<engine::StoreEntry> save{{"flag000", 1}};
    EXPECT_FALSE(s->WriteAll(save));
    // No value is the honest answer here: the good save holds flag001 as 1, but it could not be
    // read yet.
    EXPECT_EQ(s->Read("flag001"), std::nullopt) << "nothing can be read while it is held";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("saving is off"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("locked"), std::string::npos) << log.Lines()[0];
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past the wait between two tries

    EXPECT_EQ(s->Read("flag001"), 1) << "the save is read once it is free";
    // 7 differs from the 0 in the good save, from the uncommitted 5 and from the refused 1, so the
    // value read back can only come from this write.
    save[0].value = 7;
    EXPECT_TRUE(s->WriteAll(save)) << "the next save, once the file is free and read, is made";
    EXPECT_EQ(s->Read("flag000"), 7);
    // One line for saving going off and one for it coming back; the failed write and read in
    // between added none.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].find("saving is on again"), std::string::npos) << log.Lines()[1];

    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_FALSE(entry.path().filename().string().starts_with("save.db.bad-")) << entry.path();
    std::string error;
    auto reopened = store::SqliteStore::Open(file, error);
    ASSERT_NE(reopened, nullptr) << error;
    // Only flag000 was written, yet all 2256 entries must remain: the save made after the lock was
    // released changes that key and keeps the others.
    EXPECT_EQ(reopened->Dump().size(), 2256u) << "the save is whole";
    EXPECT_EQ(reopened->Read("flag000"), 7);
}

}  // namespace
