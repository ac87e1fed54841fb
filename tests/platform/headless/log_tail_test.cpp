// The headless log keeps a bounded tail: a long soak holds the last lines, not every line.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/sdl/stderr_log.h"

namespace {

template <class Log>
void ExpectBoundedTail(Log& log) {
    constexpr int kLines = 50000;
    for (int i = 0; i < kLines; ++i) log.Write(engine::LogGroup::Engine, "line " + std::to_string(i));
    const auto& lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 4000u) << "the lines of a long run are not all kept";
    EXPECT_GE(lines.size(), 2000u) << "a good many recent ones are";
    EXPECT_EQ(lines.back(), "line " + std::to_string(kLines - 1)) << "the newest is last";
    EXPECT_EQ(lines.front(), "line " + std::to_string(kLines - static_cast<int>(lines.size()))) << "in order, none skipped";
}

TEST(LogTail, TheHeadlessAndTheDesktopLogsKeepTheLastLines) {
    headless::RecordingLog recording(false);
    ExpectBoundedTail(recording);
    sdl::StderrLog desktop(true);
    // The desktop log also writes each line to standard error.
    testing::internal::CaptureStderr();
    ExpectBoundedTail(desktop);
    testing::internal::GetCapturedStderr();
}

}  // namespace
