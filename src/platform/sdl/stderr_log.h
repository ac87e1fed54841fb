// The desktop game's log: one line per message on standard error, tagged by group. Optionally
// keeps the lines, for the driver's checks.
#pragma once

#include <string>
#include <vector>

#include "engine/platform.h"

namespace sdl {

class StderrLog : public engine::LogSink {
public:
    explicit StderrLog(bool keepLines = false) : keep_(keepLines) {}
    void Write(engine::LogGroup group, std::string_view line) override;
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    bool keep_;
    std::vector<std::string> lines_;
};

}  // namespace sdl
