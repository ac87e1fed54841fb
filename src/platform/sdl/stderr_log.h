// The desktop game's log: one line per message on standard error, tagged by group. Optionally
// keeps the lines, for the driver's checks.
#pragma once

#include <string>
#include <vector>

#include "engine/log_tail.h"
#include "engine/platform.h"

namespace sdl {

class StderrLog : public engine::LogSink {
public:
    explicit StderrLog(bool keepLines = false) : keep_(keepLines) {}
    void Write(engine::LogGroup group, std::string_view line) override;
    // The last lines (see engine::LogTail).
    const std::vector<std::string>& Lines() const { return lines_.Lines(); }

private:
    bool keep_;
    engine::LogTail lines_;
};

}  // namespace sdl
