// One writer at a time on the desktop: the copy of the game that opened a save first is its only
// writer for as long as it runs; a second copy (another process) reads it and is told at every
// save; a save a tool held at start is read before anything is written over it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/run.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/open_or_recover.h"
#include "platform/store/save_lock.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("roomescape-one-writer-" + std::to_string(std::random_device{}()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::optional<std::int32_t> StoredValue(const fs::path& file, const char* key) {
    std::string error;
    auto s = store::SqliteStore::Open(file, error);
    EXPECT_NE(s, nullptr) << error;
    return s ? s->Read(key) : std::nullopt;
}

bool Write(engine::KeyValueStore& s, const char* key, int value) {
    engine::StoreEntry e{key, value};
    return s.WriteAll(std::span(&e, 1));
}

// The first game runs in a child process and saves twice: before the second game starts and once
// that one has ended. The second is a whole game on the same --store: it continues the first's
// save, and its own save from the menu says "Not saved" because the game is open elsewhere.
TEST(OneWriter, ASecondGameOnTheSameSaveContinuesItAndNeverWritesIt) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        headless::RecordingLog log(false);
        auto s = store::OpenOrRecover(file, log);
        const std::vector<engine::StoreEntry> save{{"gd000", 1}, {"flag001", 1}, {"flag147", 1}, {"flag148", 1}};
        const bool saved = s->WriteAll(save);
        char c = 'r';
        if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(2);
        ::_exit(saved && Write(*s, "flag002", 1) ? 0 : 3);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    const auto script = dir.path / "second.play";
    std::ofstream(script) << "start\n"
                             "wait until scene title within 3s\n"
                             "press LoadScene\n"
                             "wait until scene room1 within 3s\n"
                             "wait 1 frame\n"
                             "expect flag 1 true\n"
                             "press MenuOpen\n"
                             "wait 1s\n"
                             "press Save\n"
                             "expect active MenuWindow/Card/seikou false\n"
                             "expect active MenuWindow/Card/NotSaved/OtherCopy true\n"
                             "expect active MenuWindow/Card/NotSaved/Failed false\n"
                             "expect store flag002 missing\n";
    std::ostringstream out, err;
    const int second = app::Run({"--headless", "--script", script.string(), "--store", file.string()}, out, err);
    EXPECT_EQ(second, 0) << out.str() << err.str();

    ASSERT_EQ(::write(go[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first game's saves are made: " << status;
    EXPECT_EQ(StoredValue(file, "flag001"), 1);
    EXPECT_EQ(StoredValue(file, "flag002"), 1) << "the second game did not undo the first's save";
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

// The lock lives beside the save and goes with the game that held it; a copy that started while
// another held it stays a reader: the other's last save is one it never read.
TEST(OneWriter, TheSecondCopyStaysAReaderAndANewStartWritesAgain) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    headless::RecordingLog log(false);
    auto first = store::OpenOrRecover(file, log);
    ASSERT_TRUE(Write(*first, "flag001", 1));
    EXPECT_TRUE(fs::is_regular_file(store::SaveLock::LockPath(file)));

    auto second = store::OpenOrRecover(file, log);
    EXPECT_EQ(second->Read("flag001"), 1) << "a reader sees the save";
    EXPECT_FALSE(Write(*second, "flag001", 5));
    EXPECT_EQ(second->LastFailure(), engine::SaveFailure::OtherCopy);
    ASSERT_TRUE(Write(*first, "flag001", 2));
    first.reset();
    EXPECT_FALSE(Write(*second, "flag001", 5)) << "never over a save it did not read";
    second.reset();
    EXPECT_EQ(StoredValue(file, "flag001"), 2);

    auto third = store::OpenOrRecover(file, log);
    EXPECT_TRUE(Write(*third, "flag001", 3)) << "a game started once the others are gone is the writer";
}

// Something planted at the lock's name (a link to another file) turns saving off; its target is
// never opened for writing.
TEST(OneWriter, ALinkAtTheLocksNameTurnsSavingOffAndIsNotFollowed) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    const auto victim = dir.path / "victim";
    std::ofstream(victim) << "someone else's file";
    fs::create_symlink(victim, store::SaveLock::LockPath(file));
    headless::RecordingLog log(false);
    auto s = store::OpenOrRecover(file, log);
    EXPECT_FALSE(Write(*s, "flag001", 1));
    EXPECT_EQ(s->LastFailure(), engine::SaveFailure::NotAllowed);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().find("saving is off"), std::string::npos) << log.Lines().back();
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
}

struct Hold {
    sqlite3* db = nullptr;
    explicit Hold(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Release() {
        if (db) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~Hold() { Release(); }
};

fs::path SaveWithConsent(const fs::path& dir) {
    const auto file = dir / "save.db";
    std::string error;
    auto s = store::SqliteStore::Open(file, error);
    EXPECT_NE(s, nullptr) << error;
    const std::vector<engine::StoreEntry> save{{"gd000", 1}, {"flag001", 1}};
    EXPECT_TRUE(s->WriteAll(save));
    return file;
}

// A tool's short hold at start is waited for: the consent and the save read as they are.
TEST(OneWriter, AShortHoldAtStartIsWaitedFor) {
    TempDir dir;
    const auto file = SaveWithConsent(dir.path);
    Hold hold(file);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        hold.Release();
    });
    headless::RecordingLog log(false);
    auto s = store::OpenOrRecover(file, log);
    release.join();
    EXPECT_EQ(s->Read("gd000"), 1) << "consent is not asked again";
    EXPECT_EQ(s->Read("flag001"), 1);
    EXPECT_TRUE(Write(*s, "flag001", 0));
}

// A hold that outlasts the start: nothing is written until the save has been read, so the first
// write after the hold ends (the consent answer of a screen that read nothing) changes nothing.
TEST(OneWriter, ASaveHeldAtStartIsReadBeforeAnythingIsWrittenOverIt) {
    TempDir dir;
    const auto file = SaveWithConsent(dir.path);
    headless::RecordingLog log(false);
    Hold hold(file);
    auto s = store::OpenOrRecover(file, log);
    EXPECT_EQ(s->Read("gd000"), std::nullopt);
    hold.Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(Write(*s, "gd000", 0)) << "written over a save the game has not read";
    EXPECT_EQ(StoredValue(file, "gd000"), 1);
    EXPECT_EQ(s->Read("flag001"), 1) << "read once it is free";
    EXPECT_TRUE(Write(*s, "flag001", 0));
    EXPECT_EQ(StoredValue(file, "flag001"), 0);
}

}  // namespace
