// The last lines a log received, for the driver's checks and the tests: bounded, so a long soak
// or a game left running does not keep every line it ever logged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogTail {
public:
    // At least the last `keep` lines are kept, never more than twice that.
    explicit LogTail(std::size_t keep = 2000) : keep_(keep) {}

    void Add(std::string_view line) {
        if (lines_.size() >= 2 * keep_) {
            // Dropped in one go, so adding a line costs the same however long the run.
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() - keep_ + 1));
        }
        lines_.emplace_back(line);
        ++total_;
    }
    // Oldest first.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Lines received since the start, kept or not.
    std::size_t Total() const { return total_; }

private:
    std::size_t keep_;
    std::vector<std::string> lines_;
    std::size_t total_ = 0;
};

}  // namespace engine
