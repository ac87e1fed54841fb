#include "platform/store/save_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

std::filesystem::path SaveLock::LockPath(const std::filesystem::path& save) { return save.string() + ".lock"; }

SaveLock SaveLock::Take(const std::filesystem::path& save) {
    const auto path = LockPath(save);
    // The lock file holds no data: only a plain file of our own making may serve. O_NONBLOCK so
    // that a FIFO planted there cannot hold the start.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return SaveLock(-1, Unusable, "cannot make the lock " + path.string() + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return SaveLock(-1, Unusable, path.string() + " is not a plain file");
    }
    // flock, not fcntl: SQLite's own locks on the save are fcntl locks, and the two never meet.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return SaveLock(-1, Elsewhere, "the game is open in another window on " + save.string());
        return SaveLock(-1, Unusable, "cannot lock " + path.string() + ": " + std::strerror(error));
    }
    return SaveLock(fd, Held, {});
}

SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(other.fd_), state_(other.state_), why_(std::move(other.why_)) {
    other.fd_ = -1;
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        state_ = other.state_;
        why_ = std::move(other.why_);
        other.fd_ = -1;
    }
    return *this;
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace store
