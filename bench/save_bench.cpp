// One save of 256 keys through the game's SQLite store, with the durability it commits with,
// against the least a durable write costs on the same disk: one fsync of a small file. Each
// repetition is one save, so the median and the 99th percentile are of single saves.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/state/progress_store.h"
#include "platform/store/sqlite_store.h"

namespace {

constexpr int kKeys = 256;
constexpr int kSamples = 200;

void Save256Keys(benchmark::State& state) {
    auto path = bench::ScratchFolder() / "save-bench.db";
    std::filesystem::remove(path);
    std::string error;
    auto store = store::SqliteStore::Open(path, error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<engine::StoreEntry> entries;
    for (int i = 0; i < kKeys; ++i) entries.push_back({game::FlagKey(i), 0});
    if (!store->WriteAll(entries)) {
        state.SkipWithError("the first save failed");
        return;
    }
    std::int32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Every value changes, so every page of the table is written again.
        for (int i = 0; i < kKeys; ++i) entries[static_cast<size_t>(i)].value = (i + round) % 2;
        state.ResumeTiming();
        if (!store->WriteAll(entries)) {
            state.SkipWithError("a save failed");
            return;
        }
    }
}

void FsyncSmallFile(benchmark::State& state) {
    auto path = bench::ScratchFolder() / "fsync-bench.bin";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot create the scratch file");
        return;
    }
    char block[64] = {};
    for (auto _ : state) {
        ++block[0];
        if (::pwrite(fd, block, sizeof block, 0) != static_cast<ssize_t>(sizeof block) || ::fsync(fd) != 0) {
            state.SkipWithError("write or fsync failed");
            break;
        }
    }
    ::close(fd);
    std::filesystem::remove(path);
}

void OneWritePerSample(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->Repetitions(kSamples)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("p99", bench::Percentile99)
        ->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(Save256Keys)->Apply(OneWritePerSample);
BENCHMARK(FsyncSmallFile)->Apply(OneWritePerSample);
