// What the desk spends on a big case file: the start-up pass that proposes
// the next serial number, and the two searches, each over 10 000, 100 000
// and 1 000 000 records, next to one plain sequential read of the same file,
// and the board's folded search.
// The files are made once per size in a temporary folder and read from the
// page cache, so the figures are the program's own work, not the disk's.
#include "case_file_generator.h"

#include "casetext/case_search.h"
#include "casetext/folded_search.h"
#include "store/case_file.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace tamarek::bench {
namespace {

namespace fs = std::filesystem;

class Files {
public:
    ~Files() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    const fs::path& of(std::int64_t records) {
        auto it = paths_.find(records);
        if (it != paths_.end()) return it->second;
        if (dir_.empty()) {
            dir_ = fs::temp_directory_path() / ("tamarek-bench-" + std::to_string(::getpid()));
            fs::create_directories(dir_);
        }
        const fs::path p = dir_ / ("cases-" + std::to_string(records) + ".gar");
        writeCaseFile(p, records);
        return paths_.emplace(records, p).first->second;
    }

private:
    fs::path dir_;
    std::map<std::int64_t, fs::path> paths_;
};

Files& files() {
    static Files f;
    return f;
}

// Start-up as the desk does it: open, read every record in order, and
// propose the record count as the next serial number.
std::int64_t startUp(const fs::path& path) {
    CaseFile file;
    file.bind(path);
    file.open();
    TCaseRecord buffer;
    const std::int64_t proposed = file.readThrough(buffer) > 0 ? file.count() : 0;
    file.close();
    return proposed;
}

template <typename Query>
std::int64_t search(const fs::path& path, const Query& query) {
    CaseFile file;
    file.bind(path);
    file.open();
    TCaseRecord buffer;
    std::int64_t found = 0;
    file.scan(buffer, [&](const RecordView& r) {
        if (query.matches(r)) ++found;
    });
    file.close();
    return found;
}

// The yardstick: the whole file read once, front to back, in 1 MiB pieces
// into a page-aligned buffer (the kernel copies into a buffer that is not
// aligned to a cache line several times slower on some machines), with
// nothing done to the bytes.
struct alignas(4096) ReadBlock {
    char bytes[1 << 20];
};

std::int64_t sequentialRead(const fs::path& path) {
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return -1;
    std::setvbuf(f, nullptr, _IONBF, 0);
    static const auto block = std::make_unique<ReadBlock>();
    std::int64_t total = 0;
    for (std::size_t n; (n = std::fread(block->bytes, 1, sizeof block->bytes, f)) > 0;)
        total += static_cast<std::int64_t>(n);
    std::fclose(f);
    return total;
}

void setProcessed(benchmark::State& state, std::int64_t records) {
    state.SetItemsProcessed(state.iterations() * records);
    state.SetBytesProcessed(state.iterations() * records * static_cast<std::int64_t>(kRecordSize));
}

void BM_StartUp(benchmark::State& state) {
    const fs::path& p = files().of(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(startUp(p));
    setProcessed(state, state.range(0));
}

template <typename Query>
void measureSearch(benchmark::State& state, const Query& query) {
    const fs::path& p = files().of(state.range(0));
    std::int64_t found = 0;
    for (auto _ : state) benchmark::DoNotOptimize(found = search(p, query));
    state.counters["matches"] = static_cast<double>(found);
    setProcessed(state, state.range(0));
}

void BM_NameScan(benchmark::State& state) { measureSearch(state, NameQuery(QString::fromLatin1(kRareNameSearch))); }

// The board's search over the same file: a text no case holds, so every
// searched field of every case is looked at whole.
void BM_FoldedScan(benchmark::State& state) { measureSearch(state, FoldedQuery(QStringLiteral("nincs ilyen név"))); }

void BM_SerialScan(benchmark::State& state) { measureSearch(state, SerialQuery(QString::number(state.range(0) / 2))); }

void BM_SequentialRead(benchmark::State& state) {
    const fs::path& p = files().of(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(sequentialRead(p));
    setProcessed(state, state.range(0));
}

// Start-up and the plain read taken in turns inside one run, so that both
// meet the same machine state; "ratio" is start-up time over read time
// (at most 1 is the aim).
void BM_StartUpOverSequentialRead(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const fs::path& p = files().of(state.range(0));
    Clock::duration startUpTime{}, readTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(startUp(p));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(sequentialRead(p));
        auto t2 = Clock::now();
        startUpTime += t1 - t0;
        readTime += t2 - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(startUpTime).count() /
                              std::chrono::duration<double>(readTime).count();
}

#define TAMAREK_SIZES ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_StartUp) TAMAREK_SIZES;
BENCHMARK(BM_SequentialRead) TAMAREK_SIZES;
BENCHMARK(BM_StartUpOverSequentialRead) TAMAREK_SIZES;
BENCHMARK(BM_NameScan) TAMAREK_SIZES;
BENCHMARK(BM_SerialScan) TAMAREK_SIZES;
BENCHMARK(BM_FoldedScan) TAMAREK_SIZES;

}  // namespace
}  // namespace tamarek::bench

BENCHMARK_MAIN();
