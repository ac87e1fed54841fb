// crash-saves ROUNDS [--dir DIR] [--seed N]: each round a child process saves the game again and
// again through the game's own save path (SaveGameFlags, SaveConsentFlags on the SQLite store)
// and is killed with SIGKILL at a random moment. The parent then opens the file as the next start
// would and checks that it holds exactly the last acknowledged save or the one being written, all
// 256 game keys and both consent keys, and that SQLite finds the file sound. The count of torn or
// lost saves is printed last; the exit status is 1 when it is not 0.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/assets.h"
#include "engine/class_info.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "game/register_classes.h"
#include "game/state/flag_manager.h"
#include "game/state/progress_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/open_or_recover.h"
#include "save_pattern.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kManagers = R"({"scene": "managers", "objects": [
    {"name": "Flags", "components": [{"class": "FlagManager"}]},
    {"name": "Consent", "components": [{"class": "GdManager"}]}]})";

// The game's managers on an engine whose store is the save file, as in the running game.
class SaveRig {
public:
    explicit SaveRig(const fs::path& file) : platform_(false), store_(store::OpenOrRecover(file, platform_.log)) {
        game::RegisterGameClasses(classes_);
        scenes_ = std::make_unique<engine::SceneLibrary>(assets_, classes_);
        if (!scenes_->CheckText("managers", kManagers, "managers.json").empty()) std::abort();
        engine_ = std::make_unique<engine::Engine>(platform_.Services(*store_), classes_, *scenes_, assets_);
        engine_->LoadSceneNow("managers");
    }
    // Anything said at open means the file was not a sound save.
    bool OpenedCleanly() const { return platform_.log.Lines().empty(); }

    bool SaveGeneration(std::uint32_t g, bool consent) {
        if (!consent) {
            game::FlagManager::Instance()->flags = crash_saves::GameFlagsOf(g);
            return game::SaveGameFlags();
        }
        game::GdManager::Instance()->flags = crash_saves::ConsentFlagsOf(g);
        return game::SaveConsentFlags();
    }

private:
    headless::Platform platform_;
    std::unique_ptr<engine::KeyValueStore> store_;
    engine::Assets assets_;
    engine::ClassRegistry classes_;
    std::unique_ptr<engine::SceneLibrary> scenes_;
    std::unique_ptr<engine::Engine> engine_;
};

// Acknowledgements from the child, one int each: 2g after game save g, 2g+1 after consent save g.
constexpr std::int64_t kReady = -1;

[[noreturn]] void RunChild(const fs::path& file, std::uint32_t first, int ackFd) {
    SaveRig rig(file);
    if (!rig.OpenedCleanly()) ::_exit(4);
    std::int64_t ready = kReady;
    if (::write(ackFd, &ready, sizeof ready) != sizeof ready) ::_exit(5);
    for (std::uint32_t g = first;; ++g) {
        for (bool consent : {false, true}) {
            if (!rig.SaveGeneration(g, consent)) ::_exit(6);
            std::int64_t ack = 2 * static_cast<std::int64_t>(g) + (consent ? 1 : 0);
            if (::write(ackFd, &ack, sizeof ack) != sizeof ack) ::_exit(5);
        }
    }
}

// Everything the file holds, read as the next start would: opening plays back a hot journal.
bool ReadFile(const fs::path& file, std::map<std::string, std::int64_t>& out, std::string& problem) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problem = "cannot open";
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        problem = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        ok = problem == "ok";
    } else {
        problem = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    if (ok && sqlite3_prepare_v2(db, "SELECT key, value FROM kv;", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int64(stmt, 1);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return ok;
}

int Usage() {
    std::fprintf(stderr, "usage: crash-saves ROUNDS [--dir DIR] [--seed N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    char* end = nullptr;
    long rounds = std::strtol(argv[1], &end, 10);
    if (*end || rounds < 1) return Usage();
    fs::path dir;
    std::uint64_t seed = std::random_device{}();
    for (int i = 2; i < argc; i += 2) {
        std::string flag = argv[i];
        if (i + 1 >= argc) return Usage();
        if (flag == "--dir") dir = argv[i + 1];
        else if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else return Usage();
    }
    bool ownDir = dir.empty();
    if (ownDir) {
        std::string pattern = (fs::temp_directory_path() / "crash-saves-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return Usage();
        dir = pattern;
    }
    const fs::path file = dir / "save.db";
    std::mt19937_64 random(seed);
    std::printf("crash-saves: %ld rounds on %s, seed %llu\n", rounds, file.c_str(), static_cast<unsigned long long>(seed));

    // Generation 0 is on disk before the first child starts.
    // One rig: a second one open beside it would be a second copy of the game, which never writes.
    {
        SaveRig rig(file);
        if (!rig.SaveGeneration(0, false) || !rig.SaveGeneration(0, true)) return 3;
    }
    std::uint32_t onDisk = 0, consentOnDisk = 0;
    long torn = 0, lost = 0, acknowledged = 0, rolledBack = 0;
    double saveSeconds = 0.01;  // measured as the rounds go: the kill lands within ~3 saves

    long round = 0;
    for (; round < rounds; ++round) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return 3;
        pid_t child = ::fork();
        if (child < 0) return 3;
        if (child == 0) {
            ::close(pipeFds[0]);
            RunChild(file, onDisk + 1, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::int64_t ack = 0;
        if (::read(pipeFds[0], &ack, sizeof ack) != sizeof ack || ack != kReady) {
            std::printf("round %ld: the child could not open the save (status of a bad file)\n", round);
            ++torn;
            ::waitpid(child, nullptr, 0);
            ::close(pipeFds[0]);
            break;
        }
        auto started = Clock::now();
        std::uniform_real_distribution<double> when(0.0, 3.0 * saveSeconds);
        std::this_thread::sleep_for(std::chrono::duration<double>(when(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        double ran = std::chrono::duration<double>(Clock::now() - started).count();
        if (!WIFSIGNALED(status)) {
            std::printf("round %ld: the child stopped by itself (status %d): a save failed\n", round, WEXITSTATUS(status));
            ++torn;
            ::close(pipeFds[0]);
            break;
        }

        std::uint32_t lastGame = onDisk, lastConsent = consentOnDisk;
        long saves = 0;
        while (::read(pipeFds[0], &ack, sizeof ack) == sizeof ack) {
            ++saves;
            if (ack % 2 == 0) lastGame = static_cast<std::uint32_t>(ack / 2);
            else lastConsent = static_cast<std::uint32_t>(ack / 2);
        }
        ::close(pipeFds[0]);
        acknowledged += saves;
        if (saves > 0) saveSeconds = 0.8 * saveSeconds + 0.2 * (ran / static_cast<double>(saves));

        std::error_code ec;
        if (fs::file_size(dir / "save.db-journal", ec) > 0 && !ec) ++rolledBack;
        std::map<std::string, std::int64_t> stored;
        std::string problem;
        if (!ReadFile(file, stored, problem)) {
            std::printf("round %ld: the file is not sound: %s\n", round, problem.c_str());
            ++torn;
            break;
        }
        auto g = crash_saves::GameGeneration(stored, lastGame + 1);
        // Either the last acknowledged save or the one that was being written when the kill came.
        if (!g) {
            std::printf("round %ld: the game keys are a mix of saves (last acknowledged %u)\n", round, lastGame);
            ++torn;
        } else if (*g != lastGame && *g != lastGame + 1) {
            std::printf("round %ld: save %u on disk, but %u was acknowledged\n", round, *g, lastGame);
            ++lost;
        }
        bool consentOld = crash_saves::ConsentIs(stored, lastConsent), consentNew = crash_saves::ConsentIs(stored, lastConsent + 1);
        if (!consentOld && !consentNew) {
            std::printf("round %ld: the consent keys are torn\n", round);
            ++torn;
        }
        if (stored.size() != 258) {
            std::printf("round %ld: %zu keys in the file, expected 258\n", round, stored.size());
            ++torn;
        }
        if (torn + lost > 0) {
            ++round;
            break;  // what is on disk is no longer known: stop at the first fault
        }
        onDisk = g.value_or(lastGame);
        consentOnDisk = consentNew ? lastConsent + 1 : lastConsent;
        if (rounds >= 1000 && (round + 1) % 1000 == 0) std::printf("  %ld rounds, %ld saves acknowledged\n", round + 1, acknowledged);
    }
    if (ownDir) fs::remove_all(dir);
    std::printf("rounds: %ld; saves acknowledged: %ld; kills that left a journal to roll back: %ld\n", round, acknowledged, rolledBack);
    std::printf("torn or lost saves: %ld\n", torn + lost);
    return torn + lost == 0 ? 0 : 1;
}
