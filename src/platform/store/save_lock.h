// One writer at a time on the desktop: a game holds an exclusive lock on a small file beside its
// save ("save.db.lock") for as long as it runs. A second copy of the game on the same save finds
// the lock taken: it may read the save but never writes it, so two games cannot undo each other's
// saves. The lock goes with the process (closed, killed or crashed), never stale on the disk.
//
//   store::SaveLock lock = store::SaveLock::Take(path);
//   if (lock.State() == store::SaveLock::Held) ...  // else lock.Why() says why not
#pragma once

#include <filesystem>
#include <string>

namespace store {

class SaveLock {
public:
    enum LockState {
        Held,       // this process is the save's one writer
        Elsewhere,  // another copy of the game holds it
        Unusable,   // no lock can be made there (the folder, or something else at the lock's name)
    };

    static SaveLock Take(const std::filesystem::path& save);
    static std::filesystem::path LockPath(const std::filesystem::path& save);

    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    LockState State() const { return state_; }
    const std::string& Why() const { return why_; }

private:
    SaveLock(int fd, LockState state, std::string why) : fd_(fd), state_(state), why_(std::move(why)) {}
    int fd_ = -1;
    LockState state_ = Unusable;
    std::string why_;
};

}  // namespace store
