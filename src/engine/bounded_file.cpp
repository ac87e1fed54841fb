/*
 * Opens the file once, checks type and size on that descriptor, then reads it in chunks while
 * holding the total to the limit. Each failure leaves a reason in the caller's error string, with
 * sizes worded by DescribeBytes.
 */
#include "engine/bounded_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::string DescribeBytes(std::size_t bytes) {
    // Only whole megabytes read as MB; other sizes round up to KB, so a file one byte over 8 MB
    // shows as "8193 KB", not as the limit itself.
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10)) return std::to_string((bytes + 1023) >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

bool ReadBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& text, std::string& error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer before the type check refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ENOENT ? "no such file" : std::string("cannot open it: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = false;
    // Asking the descriptor, not the path, ties the check to the very file read below, even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = std::string("cannot read it: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file (a device, a pipe or a socket)";
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        error = "is " + DescribeBytes(static_cast<std::size_t>(info.st_size)) + "; the limit is " + DescribeBytes(limit);
    } else {
        // The size may change under us: read at most one byte past the limit to notice growth.
        text.clear();
        char buf[65536];
        ok = true;
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            // A signal interrupted the read before any data came: try again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string("cannot read it: ") + std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            // Tested before appending, so text never exceeds the limit; a file of exactly the
            // limit passes. On failure text keeps the earlier chunks.
            if (text.size() + static_cast<std::size_t>(n) > limit) {
                error = "grew past the limit of " + DescribeBytes(limit) + " while it was read";
                ok = false;
                break;
            }
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace engine
