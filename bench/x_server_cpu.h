// CPU time of the X server the benchmark's window is on, for figures that count what a frame
// costs the whole machine: the bench names the server's process in ROOMESCAPE_BENCH_X_PID (it
// starts its own). Zero when it names none.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace bench {

// User and system time of the server so far, in seconds (the kernel counts in clock ticks).
inline double XServerCpuSeconds() {
    const char* pid = std::getenv("ROOMESCAPE_BENCH_X_PID");
    if (!pid || !*pid) return 0;
    std::ifstream in(std::string("/proc/") + pid + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state ... cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
