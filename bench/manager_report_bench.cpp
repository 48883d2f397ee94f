// The manager's report's own work per case, apart from reading the file:
// the tally over records already in memory, for the default bench file
// (a thousand customers and SKUs, over and over) and the shop-like one
// (three in four customers new, sixty products). Run by hand; the ratio to
// `find --name` on a whole file is bench/compare_report.sh.
#include "case_file_generator.h"

#include "manager_report/case_tally.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace tamarek::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kCases = 200000;

std::vector<std::uint8_t> loaded(bool shop) {
    const fs::path p = fs::temp_directory_path() / ("tamarek-report-bench-" + std::to_string(::getpid()) + ".gar");
    if (shop)
        writeShopCaseFile(p, kCases, 1095);
    else
        writeCaseFile(p, kCases);
    std::ifstream in(p, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(p);
    return bytes;
}

void tally(benchmark::State& state, bool shop) {
    const std::vector<std::uint8_t> bytes = loaded(shop);
    for (auto _ : state) {
        manager::CaseTally t(static_cast<std::size_t>(kCases));
        for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) t.add(RecordView(&bytes[at]));
        benchmark::DoNotOptimize(t.customers().repeatCustomers());
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}

void BM_TallyDefaultFile(benchmark::State& state) { tally(state, false); }
void BM_TallyShopFile(benchmark::State& state) { tally(state, true); }
BENCHMARK(BM_TallyDefaultFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TallyShopFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamarek::bench

BENCHMARK_MAIN();
