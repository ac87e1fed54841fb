/*
 * Prints a tagged line and, when keeping is on, stores it untagged.
 */
#include "platform/sdl/stderr_log.h"

#include <cstdio>

namespace sdl {

void StderrLog::Write(engine::LogGroup group, std::string_view line) {
    const char* tag = group == engine::LogGroup::Content ? "content: " : group == engine::LogGroup::Engine ? "engine: " : "";
    // The view need not end in a null, so its length bounds the print.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    if (keep_) lines_.Add(line);
}

}  // namespace sdl
