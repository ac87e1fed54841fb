/*
 * Finds the folders the benchmarks read and write, and computes the percentile they report.
 */
#include "bench_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bench {

std::filesystem::path ContentFolder() { return ROOMESCAPE_CONTENT_DIR; }
std::filesystem::path SourceFolder() { return ROOMESCAPE_SOURCE_DIR; }

std::filesystem::path ScratchFolder() {
    std::filesystem::path dir;
    if (const char* env = std::getenv("ROOMESCAPE_BENCH_DIR"); env && *env)
        dir = env;
    else
        dir = std::filesystem::temp_directory_path() / "roomescape-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

double Percentile99(const std::vector<double>& samples) {
    if (samples.empty()) return 0;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    // Ranks count from 1: 200 samples give ceil(198) = 198, so index 197, the third largest. The
    // clamp keeps the index inside the vector.
    auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace bench
