/*
 * Keeps the whole save in a map and mirrors it to one text file. Open checks the file line by line
 * and fills the map, or creates a save holding only the header when there is none; Read and Dump
 * then answer from memory. WriteAll merges its entries into a copy of the map, Replace writes that
 * copy out in full, and only then does the copy become the map, so memory and file change
 * together.
 */
#include "platform/web/text_file_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>


namespace store {

namespace {

// At most this much is read: a save holds 258 short lines.
constexpr off_t kMostBytes = 1 << 20;

bool IsKey(std::string_view key) {
    return !key.empty() && key.size() <= 64 && key.find_first_of("=\n\r") == std::string_view::npos;
}

// write may take fewer bytes than it was given, so this goes on from where it stopped; an
// interrupted call is repeated, and a return of 0 counts as failure.
bool WriteWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::unique_ptr<TextFileStore> TextFileStore::Open(const std::filesystem::path& path, std::string& error) {
    std::unique_ptr<TextFileStore> s(new TextFileStore(path));
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the open from waiting when the
    // path is a pipe; the regular-file check below then refuses the pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) {
            error = errno == ELOOP ? "a link, not a file" : std::string("cannot be read: ") + std::strerror(errno);
            return nullptr;
        }
        // A new save: made now, as the desktop's is, so a bad folder is said at the start.
        if (!s->Replace({})) {
            error = "cannot make a save there: " + std::string(std::strerror(errno));
            return nullptr;
        }
        return s;
    }
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return nullptr;
    }
    if (info.st_size > kMostBytes) {
        ::close(fd);
        error = "too large to be a save";
        return nullptr;
    }
    text.resize(static_cast<size_t>(info.st_size));
    const ssize_t got = info.st_size > 0 ? ::pread(fd, text.data(), text.size(), 0) : 0;
    ::close(fd);
    if (got != static_cast<ssize_t>(text.size())) {
        error = "cannot be read: " + std::string(got < 0 ? std::strerror(errno) : "cut short");
        return nullptr;
    }
    // Tested before the header so that a desktop save gets its own message.
    if (text.rfind("SQLite format 3", 0) == 0) {
        error = "a save of the desktop build (SQLite), which this build cannot read";
        return nullptr;
    }
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        error = "not a save file of this build (its first line is not \"" + std::string(kHeader) + "\")";
        return nullptr;
    }
    for (int number = 2; std::getline(in, line); ++number) {
        const auto eq = line.rfind('=');
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success.
        errno = 0;
        const long value = eq == std::string::npos ? 0 : std::strtol(line.c_str() + eq + 1, &end, 10);
        // Order matters: a line without '=' stops at the first test, while `end` is still null.
        // "a=b=3" splits at the last '=' and its key "a=b" is refused; "a=" has no digits, "a=5x"
        // has a tail, and "a=3000000000" is beyond 32 bits.
        if (eq == std::string::npos || !IsKey(std::string_view(line).substr(0, eq)) || end == line.c_str() + eq + 1 || *end != '\0' ||
            errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
            error = "damaged (line " + std::to_string(number) + " is not key=value)";
            return nullptr;
        }
        s->values_[line.substr(0, eq)] = static_cast<std::int32_t>(value);
    }
    return s;
}

std::optional<std::int32_t> TextFileStore::Read(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool TextFileStore::WriteAll(std::span<const engine::StoreEntry> entries) {
    // Work on a copy: one bad key or a failed write leaves every value as it was, and keys not in
    // `entries` are carried over.
    auto next = values_;
    for (const auto& e : entries) {
        if (!IsKey(e.key)) {
            failure_ = engine::SaveFailure::Failed;
            return false;
        }
        next[e.key] = e.value;
    }
    if (!Replace(next)) return false;
    values_ = std::move(next);
    return true;
}

bool TextFileStore::Replace(const std::map<std::string, std::int32_t, std::less<>>& values) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
    std::string fresh = path_.string() + ".new-XXXXXX";
    // mkstemp fills in the X's within `fresh`, which then names the file for the rename or the
    // unlink.
    const int fd = ::mkstemp(fresh.data());
    if (fd < 0) {
        failure_ = errno == ENOSPC ? engine::SaveFailure::Full : engine::SaveFailure::NotAllowed;
        return false;
    }
    // Flushed before the rename, so the save's name does not come to point at contents still
    // unwritten.
    const bool written = WriteWhole(fd, text) && ::fsync(fd) == 0;
    // Saved here because close may change errno.
    const int writeError = errno;
    ::close(fd);
    if (!written || ::rename(fresh.c_str(), path_.c_str()) != 0) {
        failure_ = (written ? errno : writeError) == ENOSPC ? engine::SaveFailure::Full : engine::SaveFailure::Failed;
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

std::vector<engine::StoreEntry> TextFileStore::Dump() {
    std::vector<engine::StoreEntry> all;
    for (const auto& [key, value] : values_) all.push_back({key, value});
    return all;
}

}  // namespace store
