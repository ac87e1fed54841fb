// The save format and the SQLite store behind it: every flag under its own key, a save that is
// whole or absent, values that read back as the game wrote them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>

#include "game/state/flag_manager.h"
#include "game/state/progress_store.h"
#include "platform/store/sqlite_store.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// The scene every SaveWorld loads. It holds one object for each of the two managers that the save
// and load functions work through, so the Instance() calls in these tests have something to
// return.
const char* kManagers = R"({"scene": "m", "objects": [
    {"name": "Flags", "components": [{"class": "FlagManager"}]},
    {"name": "Consent", "components": [{"class": "GdManager"}]}]})";

// Declare it before any store on a file inside it: locals are destroyed in reverse order, so the
// store closes its file before the folder is removed.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The random number keeps separate runs apart, and the test's name makes a leftover folder
        // easy to trace.
        path = std::filesystem::temp_directory_path() /
               ("roomescape-test-" + std::to_string(std::random_device{}()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// A failed open is recorded as a test failure and null is still returned, because gtest's ASSERT
// macros cannot be used in a function that returns a value. A caller that must not go on with null
// has to check it itself.
std::unique_ptr<store::SqliteStore> OpenStore(const std::filesystem::path& file) {
    std::string error;
    auto s = store::SqliteStore::Open(file, error);
    EXPECT_NE(s, nullptr) << error;
    return s;
}

// Runs the game's save and load against a store of the test's choosing.
struct SaveWorld {
    // The order matters: the classes are registered before the library checks the scene text
    // against them, and the text is handed over as "m" before the engine is asked to load "m". The
    // store is taken by reference and must outlive this object.
    explicit SaveWorld(engine::KeyValueStore& store) {
        game::RegisterGameClasses(registry);
        library = std::make_unique<engine::SceneLibrary>(w.Assets(), registry);
        EXPECT_TRUE(library->CheckText("m", kManagers, "m.json").empty());
        engine = std::make_unique<engine::Engine>(platform.Services(store), registry, *library, w.Assets());
        engine->LoadSceneNow("m");
    }
    // Members are destroyed from the last to the first, so the engine goes while the library,
    // registry, platform and assets it was built from still exist. This world is used here for its
    // assets; saves go to the store passed to the constructor.
    TestWorld w;
    headless::Platform platform{false};
    engine::ClassRegistry registry;
    std::unique_ptr<engine::SceneLibrary> library;
    std::unique_ptr<engine::Engine> engine;
};

TEST(ProgressKeys, NamesArePaddedToThreeDigits) {
    struct Case {
        int index;
        const char* flag;
        const char* consent;
    } cases[] = {
        {0, "flag000", "gd000"},
        {1, "flag001", "gd001"},
        {7, "flag007", "gd007"},
        {42, "flag042", "gd042"},
        {255, "flag255", "gd255"},
        {1000, "flag1000", "gd1000"},  // at least three digits, never cut
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::FlagKey(c.index), c.flag);
        EXPECT_EQ(game::ConsentKey(c.index), c.consent);
    }
}

TEST(ProgressStore, AllFlagsSurviveAReopenedFile) {
    TempDir dir;
    // The "nested" folder does not exist yet, so opening the store has to create it.
    const auto file = dir.path / "nested" / "save.db";
    std::vector<bool> written(256);
    {
        auto s = OpenStore(file);
        SaveWorld world(*s);
        auto& flags = game::FlagManager::Instance()->flags;
        // A fixed seed gives the same mix of true and false on every run, so a failure can be
        // repeated.
        std::mt19937 random(7);
        for (size_t i = 0; i < flags.size(); ++i) written[i] = flags[i] = random() % 2 == 1;
        ASSERT_TRUE(game::SaveGameFlags());
    }
    // The block above has closed the first world and its store, so what is read from here on can
    // come only from the file.
    auto s = OpenStore(file);
    EXPECT_EQ(s->Dump().size(), 256u) << "every flag is written, false ones as 0";
    SaveWorld world(*s);
    game::LoadGameFlags();
    auto& flags = game::FlagManager::Instance()->flags;
    for (size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(flags[i], written[i]) << "flag " << i;
    EXPECT_EQ(s->IntegrityCheck(), "ok");
}

TEST(ProgressStore, SaveFailingAtTheHundredthKeyLeavesThePreviousSaveWhole) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    auto s = OpenStore(file);
    SaveWorld world(*s);
    auto& flags = game::FlagManager::Instance()->flags;
    // A first save of all ones puts every key in the table, so the next save updates rows, which
    // is what the trigger below watches for. It also makes old and new values easy to tell apart:
    // 1 is the old save, 0 the failed one.
    flags.fill(true);
    ASSERT_TRUE(game::SaveGameFlags());

    // The disk "fails" when the 100th key (flag099) is written.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // ABORT undoes only the statement that failed and leaves the transaction open. Keys written by
    // earlier statements go back to 1 only if the whole transaction is rolled back.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER fail_99 BEFORE UPDATE ON kv WHEN new.key = 'flag099' "
                           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    game::FlagManager::Instance()->flags.fill(false);
    EXPECT_FALSE(game::SaveGameFlags()) << "a failed save is reported, not passed off as done";
    EXPECT_NE(s->LastError().find("injected failure"), std::string::npos) << s->LastError();
    ASSERT_FALSE(world.platform.log.Lines().empty());
    EXPECT_NE(world.platform.log.Lines().back().find("save failed"), std::string::npos);

    // A save holding a trigger is no save of the game's: it goes before the file is opened again.
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "DROP TRIGGER fail_99;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // A second connection sees only what was committed, so a 0 in any row would mean part of the
    // failed save had reached the file.
    auto reopened = OpenStore(file);
    auto entries = reopened->Dump();
    ASSERT_EQ(entries.size(), 256u);
    for (const auto& e : entries) EXPECT_EQ(e.value, 1) << e.key << " belongs to the previous save";
}

TEST(ProgressStore, StoredValuesReadAsTheGameExpects) {
    struct Case {
        std::optional<std::int32_t> stored;
        bool reads;
        const char* why;
    } cases[] = {
        {std::nullopt, false, "a key never written reads as 0"},
        {0, false, "0 is false"},
        {1, true, "the game writes 1 for true"},
        {2, true, "any other value counts as true"},
        {-1, true, "negative values too"},
        {INT32_MIN, true, "the full 32-bit range is kept"},
    };
    for (const auto& c : cases) {
        store::MemoryStore memory;
        // An empty optional leaves the key out altogether, which keeps the "never written" case
        // distinct from a stored 0.
        if (c.stored) memory.Set("flag042", *c.stored);
        if (c.stored) memory.Set("gd001", *c.stored);
        SaveWorld world(memory);
        game::LoadGameFlags();
        game::LoadConsentFlags();
        EXPECT_EQ(game::FlagManager::Instance()->flags[42], c.reads) << c.why;
        EXPECT_EQ(game::GdManager::Instance()->flags[1], c.reads) << c.why;
        // The neighbouring flag was never stored, so a load that was off by one index would show
        // here.
        EXPECT_FALSE(game::FlagManager::Instance()->flags[41]) << c.why;
    }
}

// Another tool may have written the save: values are read as SQLite holds them, not cut to 32
// bits, so 2^32 or 0.5 do not read as false.
TEST(ProgressStore, ValuesAsTheFileHoldsThemReadAsTrueUnlessZero) {
    struct Case {
        const char* sql;
        bool reads;
        const char* why;
    } cases[] = {
        {"0", false, "0 is false"},
        {"'0'", false, "text that is a number becomes that number in an INTEGER column"},
        {"0.0", false, "a real zero is zero"},
        {"4294967296", true, "2^32: its low 32 bits are 0"},
        {"-4294967296", true, "-2^32 likewise"},
        {"9223372036854775807", true, "the largest integer SQLite holds"},
        {"0.5", true, "a real between 0 and 1"},
        {"-0.25", true, "a negative real above -1"},
        {"1e300", true, "a real far beyond 32 bits"},
        {"'yes'", true, "text that is no number is not 0"},
        {"x'00'", true, "a blob is not 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        const auto file = dir.path / "save.db";
        // Opening and closing the store once creates the kv table that the raw INSERT below needs.
        OpenStore(file).reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The literal is pasted in unquoted so that SQLite decides its type. For 0.5 the statement
        // ends in ('flag042', 0.5), ('gd001', 0.5);
        const std::string sql = std::string("INSERT INTO kv VALUES ('flag042', ") + c.sql + "), ('gd001', " + c.sql + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);

        auto s = OpenStore(file);
        ASSERT_NE(s, nullptr);
        SaveWorld world(*s);
        game::LoadGameFlags();
        game::LoadConsentFlags();
        EXPECT_EQ(game::FlagManager::Instance()->flags[42], c.reads) << c.sql;
        EXPECT_EQ(game::GdManager::Instance()->flags[1], c.reads) << c.sql;
        auto dumped = s->Dump();
        ASSERT_EQ(dumped.size(), 2u);
        // Both rows hold the same literal, so the first stands for both in whatever order they
        // come. A plain cut to an integer would turn 0.5 into 0 here while the flag read as true.
        EXPECT_EQ(dumped[0].value != 0, c.reads) << "the dump reads it the same way: " << c.sql;
    }
}

TEST(ProgressStore, ConsentSaveWritesBothKeysAndNothingElse) {
    store::MemoryStore memory;
    SaveWorld world(memory);
    game::GdManager::Instance()->flags[0] = true;
    ASSERT_TRUE(game::SaveConsentFlags());
    std::vector<engine::StoreEntry> expected{{"gd000", 1}, {"gd001", 0}};
    // Comparing the whole dump shows that no flag keys were written along with the consent, and
    // that the false answer is stored as 0 instead of being left out.
    EXPECT_EQ(memory.Dump(), expected);
}

TEST(SqliteStore, KeepsExtremeValuesAndRefusesAnUnopenableFile) {
    TempDir dir;
    auto s = OpenStore(dir.path / "save.db");
    std::vector<engine::StoreEntry> entries{{"a", INT32_MAX}, {"b", INT32_MIN}, {"c", 0}};
    ASSERT_TRUE(s->WriteAll(entries));
    EXPECT_EQ(s->Read("a"), INT32_MAX);
    EXPECT_EQ(s->Read("b"), INT32_MIN);
    // A missing key gives no value, not 0, so a caller can tell it from the stored zero of "c".
    EXPECT_EQ(s->Read("missing"), std::nullopt);

    std::string error;
    // A folder at the save's path cannot be opened as a database, so Open has to return null and
    // fill in the error text.
    std::filesystem::create_directories(dir.path / "a-folder");
    EXPECT_EQ(store::SqliteStore::Open(dir.path / "a-folder", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(SqliteStore, SaveFileIsPrivateToThePlayer) {
    TempDir dir;
    // The "new" folder is left for the store to create, since its permissions are checked too; the
    // temporary folder above it is not.
    auto file = dir.path / "new" / "save.db";
    auto s = OpenStore(file);
    using std::filesystem::perms;
    auto filePerms = std::filesystem::status(file).permissions();
    auto dirPerms = std::filesystem::status(file.parent_path()).permissions();
    // The mask keeps only the group and other bits: mode 0600 leaves nothing and passes, while
    // 0644 leaves 0044 and fails.
    EXPECT_EQ(filePerms & (perms::group_all | perms::others_all), perms::none);
    EXPECT_EQ(dirPerms & (perms::group_all | perms::others_all), perms::none);
}

}  // namespace

namespace {

// A scene without the managers (a content mistake) must not crash the save or the load: the
// missing manager is logged and nothing is written.
TEST(ProgressStore, WithoutTheManagersNothingIsReadOrWritten) {
    // A plain TestWorld is used because SaveWorld's scene always has both managers.
    testing_support::TestWorld w;
    w.AddScene("bare", R"({"scene": "bare", "objects": [{"name": "Nothing"}]})");
    w.Start("bare");
    game::LoadGameFlags();
    game::LoadConsentFlags();
    EXPECT_FALSE(game::SaveGameFlags());
    EXPECT_FALSE(game::SaveConsentFlags());
    EXPECT_TRUE(w.store.Dump().empty());
    // The write count is checked as well as the rows, since an empty store alone does not show
    // that no write took place.
    EXPECT_EQ(w.store.WriteCount(), 0);
    // Whole log lines are compared, so the missing space before "is" is part of the expected text.
    for (const char* missing : {"FlagManageris nothing", "GdManageris nothing"})
        EXPECT_NE(std::find(w.LogLines().begin(), w.LogLines().end(), missing), w.LogLines().end()) << missing;
}

}  // namespace
