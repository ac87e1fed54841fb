// Writes and syncs the disk refuses. A save the disk takes but whose folder it will not sync is
// on the file: the game says what is known (saved, not yet sure to survive a power cut). A full
// disk at the first start is a full disk: nothing is moved aside.
#include <gtest/gtest.h>

#include <cerrno>

#include "faults/io_faults.h"
#include "faults/save_rig.h"
#include "game/state/progress_store.h"

namespace {

using namespace save_rig;

TEST(SaveWriteFaults, AFolderThatWillNotSyncAfterACommitIsSaidAsItIs) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    WriteGoodSave(file);
    headless::RecordingLog log(false);
    auto s = store::OpenOrRecover(file, log);
    Managers m(*s);
    m.Flags().flags = {};
    m.Flags().flags[7] = true;
    io_faults::Arm({.files = {dir.path.string()}, .op = io_faults::Op::Sync, .nth = 1, .persistent = true, .error = EIO});
    const bool saved = game::SaveGameFlags();
    const int syncs = io_faults::Disarm();
    ASSERT_GE(syncs, 1) << "the folder is synced after the journal goes";

    EXPECT_TRUE(saved) << "the new save is what the file holds";
    EXPECT_TRUE(LinesWith(m.Log(), "store refused the write").empty()) << ::testing::PrintToString(m.Log());
    ASSERT_EQ(LinesWith(m.Log(), "power cut").size(), 1u) << ::testing::PrintToString(m.Log());
    EXPECT_EQ(s->Read("flag007"), 1);
    EXPECT_EQ(s->Read("flag001"), 0);
    m.Flags().flags[8] = true;
    EXPECT_TRUE(game::SaveGameFlags()) << "the next save works once the folder syncs";
    s.reset();

    std::string error;
    auto reopened = store::SqliteStore::Open(file, error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->Read("flag007"), 1);
    EXPECT_EQ(reopened->Read("flag008"), 1);
    EXPECT_EQ(reopened->IntegrityCheck(), "ok");
}

// Each write and each sync of a save (the file, its journal, its folder) failed in turn: the save
// is reported made exactly when the file then holds it, and the previous one stays whole when not.
TEST(SaveWriteFaults, AFailedWriteOrSyncNeverPassesForASave) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    const std::vector<std::string> files = {file.string(), file.string() + "-journal", dir.path.string()};
    std::vector<engine::StoreEntry> next = SavedEntries();
    for (auto& e : next) e.value = 1 - e.value;
    auto save = [&](const io_faults::Plan& plan, int& seen) {
        for (const auto& entry : fs::directory_iterator(dir.path)) fs::remove_all(entry.path());
        WriteGoodSave(file);
        std::string error;
        auto s = store::SqliteStore::Open(file, error);
        EXPECT_NE(s, nullptr) << error;
        io_faults::Arm(plan);
        const bool saved = s && s->WriteAll(next);
        seen = io_faults::Disarm();
        return saved;
    };
    struct Fault {
        const char* what;
        io_faults::Op op;
        int error;
    } faults[] = {
        {"a write fails", io_faults::Op::Write, EIO},
        {"the disk is full", io_faults::Op::Write, ENOSPC},
        {"a sync fails", io_faults::Op::Sync, EIO},
    };
    for (const auto& f : faults) {
        int calls = 0;
        ASSERT_TRUE(save({.files = files, .op = f.op}, calls));
        ASSERT_GT(calls, 0);
        for (int nth = 1; nth <= calls; ++nth) {
            SCOPED_TRACE(std::string(f.what) + " at call " + std::to_string(nth) + " of " + std::to_string(calls));
            int seen = 0;
            const bool saved = save({.files = files, .op = f.op, .nth = nth, .error = f.error}, seen);
            std::string error;
            auto reopened = store::SqliteStore::Open(file, error);
            ASSERT_NE(reopened, nullptr) << error;
            EXPECT_TRUE(reopened->Dump() == (saved ? next : SavedEntries())) << (saved ? "reported saved, but the file holds the previous save"
                                                                                        : "reported not saved, but the previous save is gone");
            EXPECT_EQ(reopened->IntegrityCheck(), "ok");
        }
    }
}

// Every write of the save and its journal fails as on a full disk, from the first on and from
// later ones (the file made, then no room for its table).
TEST(SaveWriteFaults, AFirstStartOnAFullDiskSaysDiskFull) {
    for (int nth : {1, 2, 3}) {
        SCOPED_TRACE("writes fail from write " + std::to_string(nth));
        TempDir dir;
        const auto file = dir.path / "save.db";
        headless::RecordingLog log(false);
        io_faults::Arm({.files = {file.string(), file.string() + "-journal"}, .op = io_faults::Op::Write, .nth = nth,
                        .persistent = true, .error = ENOSPC});
        auto s = store::OpenOrRecover(file, log);
        std::vector<engine::StoreEntry> save{{"flag001", 1}};
        const bool saved = s->WriteAll(save);
        io_faults::Disarm();
        EXPECT_FALSE(saved);
        EXPECT_TRUE(MovedAside(dir.path).empty());
        ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
        EXPECT_NE(log.Lines()[0].find("disk full"), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(log.Lines()[0].find("unreadable"), std::string::npos) << log.Lines()[0];
        s.reset();

        headless::RecordingLog later(false);
        auto again = store::OpenOrRecover(file, later);
        EXPECT_TRUE(later.Lines().empty()) << "with room again the save is made: " << ::testing::PrintToString(later.Lines());
        EXPECT_TRUE(again->WriteAll(save));
    }
}

}  // namespace
