// A save the disk fails to read is no damaged save. Each read of the save at start, and each
// read of Continue, is failed in turn with EIO: once (a passing fault, which a second try gets
// past) and for good (a disk that stays broken). The save must never be moved aside, changed or
// written over with what was not read, and the log must say it could not be read.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "app/headless_host.h"
#include "engine/ui.h"
#include "faults/io_faults.h"
#include "faults/save_rig.h"
#include "game/state/progress_store.h"

namespace {

using namespace save_rig;

struct Sweep {
    TempDir dir;
    fs::path file = dir.path / "save.db";
    std::string original;
    // An older save, without the game's mark: read first read-only, then marked.
    bool older = false;
    explicit Sweep(bool olderSave = false) : older(olderSave) { Renew(); }
    // A fresh save for each run, whatever the run before did to the folder.
    void Renew() {
        for (const auto& entry : fs::directory_iterator(dir.path)) fs::remove_all(entry.path());
        if (older) {
            WriteOlderSave(file);
        } else {
            WriteGoodSave(file);
        }
        original = ReadBytes(file);
    }
    io_faults::Plan Reads(int nth, bool persistent) const {
        return {.files = {file.string()}, .op = io_faults::Op::Read, .nth = nth, .persistent = persistent, .error = EIO};
    }
};

// How many reads of the save a clean run of `run` makes.
int CountReads(const Sweep& sweep, const std::function<void()>& run) {
    io_faults::Arm(sweep.Reads(0, false));
    run();
    return io_faults::Disarm();
}

TEST(SaveReadFaults, AtStartAFailedReadNeverMovesTheSaveAside) {
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "an older save without the mark" : "a save with the mark");
        Sweep sweep(older);
        const int reads = CountReads(sweep, [&] {
            headless::RecordingLog log(false);
            store::OpenOrRecover(sweep.file, log);
        });
        ASSERT_GT(reads, 2) << "the start reads the save";
        for (bool persistent : {false, true}) {
            for (int nth = 1; nth <= reads; ++nth) {
                SCOPED_TRACE((persistent ? "every read from read " : "only read ") + std::to_string(nth) + " of " + std::to_string(reads));
                sweep.Renew();
                headless::RecordingLog log(false);
                io_faults::Arm(sweep.Reads(nth, persistent));
                auto s = store::OpenOrRecover(sweep.file, log);
                const auto dump = s->Dump();
                std::vector<engine::StoreEntry> save{{"flag001", 0}};
                const bool saved = s->WriteAll(save);
                io_faults::Disarm();
                s.reset();

                EXPECT_TRUE(MovedAside(sweep.dir.path).empty()) << ::testing::PrintToString(log.Lines());
                for (const char* wrong : {"damaged", "unreadable", "malformed", "another program"})
                    EXPECT_TRUE(LinesWith(log.Lines(), wrong).empty()) << ::testing::PrintToString(log.Lines());
                if (!persistent) {
                    EXPECT_TRUE(dump == SavedEntries()) << "a second try reads the whole save: " << dump.size() << " keys";
                    EXPECT_TRUE(saved) << "and saving works";
                    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
                    continue;
                }
                EXPECT_FALSE(saved) << "a save that could not be read is never written over";
                EXPECT_TRUE(ReadBytes(sweep.file) == sweep.original) << "not a byte changed";
                ASSERT_EQ(LinesWith(log.Lines(), "saving is off").size(), 1u) << ::testing::PrintToString(log.Lines());
                const std::string said = LinesWith(log.Lines(), "saving is off")[0];
                EXPECT_NE(said.find("cannot read"), std::string::npos) << said;
                EXPECT_NE(said.find(sweep.file.string()), std::string::npos) << said;
                EXPECT_TRUE(dump.empty() || dump == SavedEntries()) << "all of the save or nothing";
            }
        }
    }
}

// A game killed in the middle of a save leaves the save's journal, which the next start plays
// back. A read of the save or of that journal the disk fails then is no damage either: nothing is
// moved, and a start once the disk reads again finds the previous save whole.
TEST(SaveReadFaults, AtStartAFailedReadOfAnUnfinishedSaveMovesNothing) {
    TempDir dir;
    const auto file = dir.path / "save.db";
    const auto journal = fs::path(file.string() + "-journal");
    auto next = SavedEntries();
    for (auto& e : next) e.value = 1 - e.value;
    // The previous save, and a child gone at the first write of the next one into the file,
    // once its journal is on the disk.
    auto leaveUnfinished = [&] {
        for (const auto& entry : fs::directory_iterator(dir.path)) fs::remove_all(entry.path());
        WriteGoodSave(file);
        const pid_t child = ::fork();
        if (child == 0) {
            std::string error;
            auto s = store::SqliteStore::Open(file, error);
            if (!s) ::_exit(3);
            io_faults::Arm({.files = {file.string()}, .op = io_faults::Op::Write, .nth = 1, .exits = true});
            s->WriteAll(next);
            ::_exit(4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_GT(fs::file_size(journal), 0u) << "the journal is left";
    };
    const io_faults::Plan reads{.files = {file.string(), journal.string()}, .op = io_faults::Op::Read, .error = EIO};
    leaveUnfinished();
    io_faults::Arm(reads);
    {
        headless::RecordingLog log(false);
        store::OpenOrRecover(file, log);
    }
    const int count = io_faults::Disarm();
    ASSERT_GT(count, 2) << "the start reads the save and plays its journal back";
    for (bool persistent : {false, true}) {
        for (int nth = 1; nth <= count; ++nth) {
            SCOPED_TRACE((persistent ? "every read from read " : "only read ") + std::to_string(nth) + " of " + std::to_string(count));
            leaveUnfinished();
            headless::RecordingLog log(false);
            auto plan = reads;
            plan.nth = nth;
            plan.persistent = persistent;
            io_faults::Arm(plan);
            auto s = store::OpenOrRecover(file, log);
            const auto dump = s->Dump();
            io_faults::Disarm();
            s.reset();
            EXPECT_TRUE(MovedAside(dir.path).empty()) << ::testing::PrintToString(log.Lines());
            for (const char* wrong : {"damaged", "unreadable", "malformed", "another program"})
                EXPECT_TRUE(LinesWith(log.Lines(), wrong).empty()) << ::testing::PrintToString(log.Lines());
            EXPECT_TRUE(dump.empty() || dump == SavedEntries()) << "the previous save whole, or nothing: " << dump.size() << " keys";
            if (!persistent) {
                EXPECT_TRUE(dump == SavedEntries()) << "a second try plays the journal back";
            }

            headless::RecordingLog later(false);
            auto again = store::OpenOrRecover(file, later);
            EXPECT_TRUE(later.Lines().empty()) << ::testing::PrintToString(later.Lines());
            EXPECT_TRUE(again->Dump() == SavedEntries()) << "once the disk reads, the previous save is whole";
        }
    }
}

// The same through the whole game's start on the save (--store): a passing fault costs nothing, a
// lasting one leaves the save as it was and the game playing without it.
TEST(SaveReadFaults, TheGameStartsOnASaveTheDiskFailsToRead) {
    Sweep sweep;
    auto start = [&](std::string& scene) {
        app::Options options;
        options.headless = true;
        options.store = sweep.file.string();
        std::string error;
        auto host = app::HeadlessHost::Create(options, error);
        if (!host || !host->Start(error)) {
            ADD_FAILURE() << error;
            return std::unique_ptr<app::HeadlessHost>();
        }
        for (int i = 0; i < 200; ++i) host->Frame();
        scene = host->Running()->Engine().SceneName();
        return host;
    };
    std::string scene;
    const int reads = CountReads(sweep, [&] { start(scene); });
    ASSERT_EQ(scene, "title") << "the consent is read from the save";
    // Every read of the open and the consent's, then (the title reads the save too) every 25th and
    // the last: the store's own sweeps above go through each one.
    std::vector<int> points;
    for (int n = 1; n <= reads; n += n < 16 ? 1 : 25) points.push_back(n);
    if (points.back() != reads) points.push_back(reads);
    for (bool persistent : {false, true}) {
        for (int nth : points) {
            SCOPED_TRACE((persistent ? "every read from read " : "only read ") + std::to_string(nth) + " of " + std::to_string(reads));
            sweep.Renew();
            io_faults::Arm(sweep.Reads(nth, persistent));
            auto host = start(scene);
            io_faults::Disarm();
            ASSERT_NE(host, nullptr);
            EXPECT_TRUE(MovedAside(sweep.dir.path).empty());
            if (!persistent) {
                EXPECT_EQ(scene, "title") << ::testing::PrintToString(host->LogLines());
                continue;
            }
            EXPECT_EQ(LinesWith(host->LogLines(), "cannot read").size(), 1u) << ::testing::PrintToString(host->LogLines());
            std::vector<engine::StoreEntry> save{{"gd000", 0}};
            EXPECT_FALSE(host->Store().WriteAll(save));
            host.reset();
            EXPECT_TRUE(ReadBytes(sweep.file) == sweep.original) << "not a byte changed";
        }
    }
}

// The whole store at once (what the driver's dump shows): all of it, or nothing and saving off.
TEST(SaveReadFaults, ADumpTheDiskFailsIsNeverHalfTheSave) {
    Sweep sweep;
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "every read fails" : "one read fails");
        sweep.Renew();
        headless::RecordingLog log(false);
        auto s = store::OpenOrRecover(sweep.file, log);
        io_faults::Arm(sweep.Reads(1, persistent));
        const auto dump = s->Dump();
        const std::string fault = s->ReadFault();
        io_faults::Disarm();
        std::vector<engine::StoreEntry> save{{"flag001", 0}};
        if (!persistent) {
            EXPECT_TRUE(dump == SavedEntries()) << dump.size() << " keys";
            EXPECT_EQ(fault, "");
            EXPECT_TRUE(s->WriteAll(save));
            continue;
        }
        EXPECT_TRUE(dump.empty()) << dump.size() << " keys";
        EXPECT_NE(fault.find("cannot read"), std::string::npos) << fault;
        EXPECT_FALSE(s->WriteAll(save));
        s.reset();
        EXPECT_TRUE(ReadBytes(sweep.file) == sweep.original);
    }
}

TEST(SaveReadFaults, AtContinueAFailedReadFailsTheLoadAndTurnsSavingOff) {
    Sweep sweep;
    auto count = [&] {
        headless::RecordingLog log(false);
        auto s = store::OpenOrRecover(sweep.file, log);
        Managers m(*s);
        return CountReads(sweep, [&] { game::LoadGameFlags(); });
    };
    const int reads = count();
    ASSERT_GE(reads, 1);
    for (bool persistent : {false, true}) {
        // A broken disk costs the retries' pauses at each step: every 15th read, and the last.
        for (int nth = 1; nth <= reads; nth += persistent && nth + 15 < reads ? 15 : 1) {
            SCOPED_TRACE((persistent ? "every read from read " : "only read ") + std::to_string(nth) + " of " + std::to_string(reads));
            sweep.Renew();
            headless::RecordingLog log(false);
            auto s = store::OpenOrRecover(sweep.file, log);
            ASSERT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
            Managers m(*s);
            io_faults::Arm(sweep.Reads(nth, persistent));
            game::LoadGameFlags();
            io_faults::Disarm();
            const auto loaded = m.Flags().flags;
            const bool saved = game::SaveGameFlags();

            bool whole = true, none = true;
            for (int i = 0; i < 256; ++i) {
                whole = whole && loaded[static_cast<size_t>(i)] == SavedFlag(i);
                none = none && !loaded[static_cast<size_t>(i)];
            }
            if (!persistent) {
                EXPECT_TRUE(whole) << "a second try reads every flag";
                EXPECT_TRUE(saved);
                EXPECT_TRUE(LinesWith(m.Log(), "continue failed").empty()) << ::testing::PrintToString(m.Log());
                continue;
            }
            EXPECT_TRUE(none) << "no flag of a load that failed";
            ASSERT_EQ(LinesWith(m.Log(), "continue failed").size(), 1u) << ::testing::PrintToString(m.Log());
            EXPECT_NE(LinesWith(m.Log(), "continue failed")[0].find("cannot read"), std::string::npos) << m.Log()[0];
            EXPECT_FALSE(saved) << "saving is off for the run: the loss is never written";
            s.reset();
            EXPECT_TRUE(ReadBytes(sweep.file) == sweep.original) << "not a byte changed";
            EXPECT_TRUE(MovedAside(sweep.dir.path).empty());
        }
    }
}

// Continue on a disk that stops reading: the title stays and says the save could not be read; the
// room never opens as a new game in the save's place.
TEST(SaveReadFaults, AContinueTheDiskFailsToReadStaysOnTheTitleAndSaysSo) {
    Sweep sweep;
    app::Options options;
    options.headless = true;
    options.store = sweep.file.string();
    std::string error;
    auto host = app::HeadlessHost::Create(options, error);
    ASSERT_TRUE(host && host->Start(error)) << error;
    for (int i = 0; i < 200; ++i) host->Frame();
    auto& e = host->Running()->Engine();
    ASSERT_EQ(e.SceneName(), "title");
    ASSERT_FALSE(e.Find("Title/ContinueFailed")->ActiveInHierarchy());
    engine::Rect button{};
    for (const auto& vc : e.VisibleControls())
        if (auto* b = dynamic_cast<engine::Button*>(vc.control))
            for (const auto& bind : b->onClick)
                if (bind.handlerName == "LoadScene") button = vc.rect;
    ASSERT_GT(button.w, 0) << "a Continue button on screen";
    io_faults::Arm(sweep.Reads(1, true));
    e.QueuePointer(engine::PointerPhase::Down, {button.x + button.w / 2, button.y + button.h / 2});
    e.QueuePointer(engine::PointerPhase::Up, {button.x + button.w / 2, button.y + button.h / 2});
    for (int i = 0; i < 240; ++i) host->Frame();
    io_faults::Disarm();
    EXPECT_EQ(e.SceneName(), "title");
    EXPECT_TRUE(e.Find("Title/ContinueFailed")->ActiveInHierarchy());
    EXPECT_EQ(LinesWith(host->LogLines(), "continue failed").size(), 1u) << ::testing::PrintToString(host->LogLines());
    host.reset();
    EXPECT_TRUE(ReadBytes(sweep.file) == sweep.original) << "not a byte changed";
}

}  // namespace
