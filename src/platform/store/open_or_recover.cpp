#include "platform/store/open_or_recover.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/store/save_lock.h"
#include "platform/store/sqlite_store.h"

namespace store {

namespace {

// What the game plays on when no file can hold a save: empty, and every save is refused so that
// the game never says "saved" for progress that would be gone at the next start.
class NoSaveStore : public engine::KeyValueStore {
public:
    std::optional<std::int32_t> Read(std::string_view) override { return std::nullopt; }
    bool WriteAll(std::span<const engine::StoreEntry>) override { return false; }
    std::vector<engine::StoreEntry> Dump() override { return {}; }
};

void Say(engine::LogSink& log, const std::string& line) { log.Write(engine::LogGroup::Engine, line); }

// A save another process held when the game started (a tool looking into it): the game plays
// on, and each read tries to open the file again, so the save is read as soon as the other lets
// go. A save is written only once the game has read the file since it opened: the game must never
// write over progress it has not seen (consent asked again, an empty Continue). What the other
// held is never moved.
class WaitingStore : public engine::KeyValueStore {
    inline static const std::string kNone;

public:
    WaitingStore(std::filesystem::path path, engine::LogSink& log) : path_(std::move(path)), log_(log) {}
    std::optional<std::int32_t> Read(std::string_view key) override {
        if (!TryOpen()) return std::nullopt;
        read_ = true;
        return open_->Read(key);
    }
    const std::string& ReadFault() const override { return open_ ? open_->ReadFault() : kNone; }
    const std::string& WriteCaveat() const override { return open_ ? open_->WriteCaveat() : kNone; }
    std::vector<engine::StoreEntry> Dump() override {
        if (!TryOpen()) return {};
        read_ = true;
        return open_->Dump();
    }
    bool WriteAll(std::span<const engine::StoreEntry> entries) override {
        failure_ = engine::SaveFailure::Failed;
        if (!TryOpen()) return false;
        if (!read_) {
            Say(log_, "not saved: " + path_.string() + " was held by another program when the game read it; it is read again before the next save");
            return false;
        }
        if (open_->WriteAll(entries)) return true;
        failure_ = open_->LastFailure();
        return false;
    }
    engine::SaveFailure LastFailure() const override { return failure_; }

private:
    // A game reads all its flags in one go: one try serves the whole batch of reads, and a file
    // still held costs the frame one short wait, not one per key.
    static constexpr auto kRetryAfter = std::chrono::milliseconds(250);

    bool TryOpen() {
        if (open_) return true;
        const auto now = std::chrono::steady_clock::now();
        if (tried_ && now - lastTry_ < kRetryAfter) return false;
        tried_ = true;
        lastTry_ = now;
        std::string error;
        OpenProblem problem = OpenProblem::None;
        open_ = SqliteStore::Open(path_, error, &problem);
        if (!open_) {
            // Still held is what was said at the start; anything new is said once.
            if (problem != OpenProblem::InUse && error != lastSaid_) Say(log_, "saving is still off: " + error);
            lastSaid_ = error;
            return false;
        }
        Say(log_, "saving is on again: " + path_.string() + " is free");
        return true;
    }

    std::filesystem::path path_;
    engine::LogSink& log_;
    std::unique_ptr<SqliteStore> open_;
    bool read_ = false;
    bool tried_ = false;
    std::chrono::steady_clock::time_point lastTry_;
    std::string lastSaid_;
    engine::SaveFailure failure_ = engine::SaveFailure::Failed;
};

// What SQLite may keep beside a database file.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

// The save as a copy of the game that is not its writer sees it: read as it stands, and every
// save refused, so two games on one save never undo each other.
class GuardedStore : public engine::KeyValueStore {
public:
    GuardedStore(std::unique_ptr<engine::KeyValueStore> save, SaveLock lock) : save_(std::move(save)), lock_(std::move(lock)) {}
    std::optional<std::int32_t> Read(std::string_view key) override { return save_->Read(key); }
    const std::string& ReadFault() const override { return save_->ReadFault(); }
    const std::string& WriteCaveat() const override { return save_->WriteCaveat(); }
    std::vector<engine::StoreEntry> Dump() override { return save_->Dump(); }
    bool WriteAll(std::span<const engine::StoreEntry> entries) override {
        if (lock_.State() != SaveLock::Held) return false;
        return save_->WriteAll(entries);
    }
    engine::SaveFailure LastFailure() const override {
        switch (lock_.State()) {
            case SaveLock::Held: return save_->LastFailure();
            case SaveLock::Elsewhere: return engine::SaveFailure::OtherCopy;
            case SaveLock::Unusable: break;
        }
        return engine::SaveFailure::NotAllowed;
    }

private:
    std::unique_ptr<engine::KeyValueStore> save_;
    SaveLock lock_;
};

// A writable save is used only by the copy of the game that holds its lock.
std::unique_ptr<engine::KeyValueStore> OneWriter(std::unique_ptr<SqliteStore> save, engine::LogSink& log) {
    if (!save->ReadOnlyReason().empty()) return save;  // no copy writes it: nothing to guard
    SaveLock lock = SaveLock::Take(save->Path());
    if (lock.State() != SaveLock::Held)
        Say(log, "saving is off: " + lock.Why() + "; this copy plays from that save and does not write it");
    return std::make_unique<GuardedStore>(std::move(save), std::move(lock));
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}


}  // namespace

std::filesystem::path AsideName(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path.string() + ".bad-" + stamp;
    std::filesystem::path aside = base;
    auto taken = [](const std::filesystem::path& p) {
        return Exists(p) || std::any_of(std::begin(kSideFiles), std::end(kSideFiles), [&](const char* side) { return Exists(p.string() + side); });
    };
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

namespace {

enum class Place { OurOwn, Given };

constexpr int kInUseTries = 4;
constexpr auto kInUseWait = std::chrono::milliseconds(200);

// Empty when the folder is missing (it will be made private) or belongs to this user and no one
// else may write in it; else why the game's own save may not live there. A save path under a
// shared folder such as /tmp could otherwise be prepared by another user.
std::string WhyFolderIsNotPrivate(const std::filesystem::path& dir) {
    struct stat info {};
    if (dir.empty()) return {};
    // Made now when its parent is there, so that no one can plant it between this look and the
    // save's open. A link as the folder must be the player's own: in a shared place (the
    // temporary folder) another user could point it at any folder of the player's.
    ::mkdir(dir.c_str(), 0700);
    if (::lstat(dir.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode) && info.st_uid != ::geteuid()) return "the folder " + dir.string() + " is a link another user made";
    if (::stat(dir.c_str(), &info) != 0) return {};
    if (info.st_uid != ::geteuid()) return "the folder " + dir.string() + " belongs to another user";
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return "others may write in the folder " + dir.string();
    return {};
}

std::unique_ptr<engine::KeyValueStore> Open(const std::filesystem::path& path, engine::LogSink& log, Place place,
                                            std::string* refusal) {
    std::string error;
    OpenProblem problem = OpenProblem::None;
    if (place == Place::OurOwn) {
        if (std::string why = WhyFolderIsNotPrivate(path.parent_path()); !why.empty()) {
            Say(log, "saving is off: " + why + ", so " + path.filename().string() + " is not kept there; the game goes on with an empty store that keeps nothing");
            return std::make_unique<NoSaveStore>();
        }
    }
    // An empty file is a save just begun only under the save's own name; by any other it is
    // the player's.
    const bool takeEmpty = place == Place::OurOwn || path.filename() == "save.db";
    auto s = SqliteStore::Open(path, error, &problem, takeEmpty);
    // A tool's hold on the file is usually short: the start waits for it a moment.
    for (int tries = 0; !s && problem == OpenProblem::InUse && tries < kInUseTries; ++tries) {
        std::this_thread::sleep_for(kInUseWait);
        s = SqliteStore::Open(path, error, &problem, takeEmpty);
    }
    if (s) {
        if (!s->ReadOnlyReason().empty())
            Say(log, "saving is off: " + path.string() + ": " + s->ReadOnlyReason() + "; the game continues from that save as it is");
        return OneWriter(std::move(s), log);
    }

    // Only a file at our own path, or one that is plainly our save, is ours to move.
    const bool moveAside = problem == OpenProblem::Damaged || (problem == OpenProblem::Foreign && place == Place::OurOwn);
    if (place == Place::Given && (problem == OpenProblem::Foreign || problem == OpenProblem::NotAFile)) {
        *refusal = "--store " + path.string() + ": not a save of this game (" + error + "); it was left as it was";
        return nullptr;
    }
    if (moveAside) {
        const auto aside = AsideName(path);
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            // The journal and the WAL belong to the refused file: left behind, SQLite would play
            // them into the new one.
            for (const char* side : kSideFiles)
                if (Exists(path.string() + side)) std::rename((path.string() + side).c_str(), (aside.string() + side).c_str());
            std::string again;
            if (auto fresh = SqliteStore::Open(path, again)) {
                Say(log, "save file unreadable: " + error + "; kept it as " + aside.string() + " and started an empty save");
                return OneWriter(std::move(fresh), log);
            }
            error += "; kept it as " + aside.string() + ", and a new save cannot be made either: " + again;
        } else {
            error += "; cannot move it aside: " + std::string(std::strerror(errno));
        }
    }
    if (problem == OpenProblem::InUse) {
        Say(log, "saving is off while another process holds the save: " + error + "; each save tries again");
        return std::make_unique<WaitingStore>(path, log);
    }
    // A disk that failed or is full says nothing of the file: it stays as it was.
    const char* what = problem == OpenProblem::DiskFull ? "disk full: " : problem == OpenProblem::Unreadable ? "cannot read the save: " : "";
    Say(log, "saving is off: " + std::string(what) + error + "; the game goes on with an empty store that keeps nothing");
    return std::make_unique<NoSaveStore>();
}

}  // namespace

std::unique_ptr<engine::KeyValueStore> OpenOrRecover(const std::filesystem::path& path, engine::LogSink& log) {
    return Open(path, log, Place::OurOwn, nullptr);
}

std::unique_ptr<engine::KeyValueStore> OpenGiven(const std::filesystem::path& path, engine::LogSink& log, std::string& refusal) {
    return Open(path, log, Place::Given, &refusal);
}

}  // namespace store
