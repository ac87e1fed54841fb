#include "faults/io_faults.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace io_faults {

namespace {

constexpr int kMaxFd = 4096;

struct State {
    std::mutex mutex;
    bool armed = false;
    Plan plan;
    int seen = 0;
    bool watched[kMaxFd] = {};
};

State& Shared() {
    static State state;
    return state;
}

bool Watches(const Plan& plan, const char* path) {
    return std::find(plan.files.begin(), plan.files.end(), path) != plan.files.end();
}

void Opened(int fd, const char* path) {
    if (fd < 0 || fd >= kMaxFd) return;
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.watched[fd] = s.armed && path && Watches(s.plan, path);
}

void Closed(int fd) {
    if (fd < 0 || fd >= kMaxFd) return;
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.watched[fd] = false;
}

// True when this call is to fail, with errno set.
bool Fails(int fd, Op op) {
    if (fd < 0 || fd >= kMaxFd) return false;
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.armed || !s.watched[fd] || s.plan.op != op) return false;
    ++s.seen;
    if (s.plan.nth == 0 || s.seen < s.plan.nth || (s.seen > s.plan.nth && !s.plan.persistent)) return false;
    if (s.plan.exits) ::_exit(0);
    errno = s.plan.error;
    return true;
}

template <class F>
F Next(const char* name) {
    void* f = ::dlsym(RTLD_NEXT, name);
    if (!f) std::abort();
    return reinterpret_cast<F>(f);
}

}  // namespace

void Arm(const Plan& plan) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.armed = true;
    s.plan = plan;
    s.seen = 0;
    std::fill(std::begin(s.watched), std::end(s.watched), false);
    // Files the program holds open already (a save opened at start, failed at Continue).
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            if (fd <= 0 && std::strcmp(entry->d_name, "0") != 0) continue;
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0 || fd >= kMaxFd) continue;
            target[n] = '\0';
            s.watched[fd] = Watches(plan, target);
        }
        ::closedir(fds);
    }
}

int Disarm() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.armed = false;
    return s.seen;
}

}  // namespace io_faults

// The C library's entry points, in front of its own.
extern "C" {

using io_faults::Op;

namespace {
mode_t ModeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}
}  // namespace

int open(const char* path, int flags, ...) {
    static auto next = io_faults::Next<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    const int fd = next(path, flags, mode);
    io_faults::Opened(fd, path);
    return fd;
}

int open64(const char* path, int flags, ...) {
    static auto next = io_faults::Next<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    const int fd = next(path, flags, mode);
    io_faults::Opened(fd, path);
    return fd;
}

int openat(int dir, const char* path, int flags, ...) {
    static auto next = io_faults::Next<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    const int fd = next(dir, path, flags, mode);
    io_faults::Opened(fd, dir == AT_FDCWD || path[0] == '/' ? path : nullptr);
    return fd;
}

int close(int fd) {
    static auto next = io_faults::Next<int (*)(int)>("close");
    io_faults::Closed(fd);
    return next(fd);
}

ssize_t read(int fd, void* buf, size_t n) {
    static auto next = io_faults::Next<ssize_t (*)(int, void*, size_t)>("read");
    return io_faults::Fails(fd, Op::Read) ? -1 : next(fd, buf, n);
}

ssize_t pread(int fd, void* buf, size_t n, off_t at) {
    static auto next = io_faults::Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return io_faults::Fails(fd, Op::Read) ? -1 : next(fd, buf, n, at);
}

ssize_t pread64(int fd, void* buf, size_t n, off64_t at) {
    static auto next = io_faults::Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    return io_faults::Fails(fd, Op::Read) ? -1 : next(fd, buf, n, at);
}

ssize_t write(int fd, const void* buf, size_t n) {
    static auto next = io_faults::Next<ssize_t (*)(int, const void*, size_t)>("write");
    return io_faults::Fails(fd, Op::Write) ? -1 : next(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static auto next = io_faults::Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return io_faults::Fails(fd, Op::Write) ? -1 : next(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static auto next = io_faults::Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return io_faults::Fails(fd, Op::Write) ? -1 : next(fd, buf, n, at);
}

int fsync(int fd) {
    static auto next = io_faults::Next<int (*)(int)>("fsync");
    return io_faults::Fails(fd, Op::Sync) ? -1 : next(fd);
}

int fdatasync(int fd) {
    static auto next = io_faults::Next<int (*)(int)>("fdatasync");
    return io_faults::Fails(fd, Op::Sync) ? -1 : next(fd);
}

}  // extern "C"
