// case_life_bench CASE_FILE [benchmark options]: the parts of a status over
// a big case file and its journal (bench/make_journal), one at a time: the
// digests of the cases (one read of the case file), CaseLives::read (the
// digests, then one read of the journal folding every case), and the
// deadlines of every case in one more read of the case file. Both files
// are read from the page cache after the first run. compare_status.sh
// runs it after the command-line comparison.
#include "caselife/case_life.h"
#include "caselife/case_rules.h"
#include "caselife/deadlines.h"
#include "caselife/working_calendar.h"
#include "store/case_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

using namespace tamarek;
using namespace tamarek::caselife;

std::filesystem::path caseFile;
std::filesystem::path shareFolder;

void BM_CaseDigests(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(caseDigests(caseFile).size());
}
BENCHMARK(BM_CaseDigests)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CaseLivesRead(benchmark::State& state) {
    for (auto _ : state) {
        const CaseLives lives = CaseLives::read(caseFile);
        benchmark::DoNotOptimize(lives.size());
        state.counters["entries"] = static_cast<double>(lives.journal().entries);
    }
}
BENCHMARK(BM_CaseLivesRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DeadlinesOfEveryCase(benchmark::State& state) {
    const CaseLives lives = CaseLives::read(caseFile);
    const CaseRules rules = CaseRules::load(shareFolder / "case-rules.json");
    const WorkingCalendar calendar = WorkingCalendar::load(shareFolder / "working-days.json");
    for (auto _ : state) {
        CaseFile file;
        file.bind(caseFile);
        file.openForReading();
        TCaseRecord buffer;
        std::size_t at = 0, overdue = 0;
        file.scan(buffer, [&](const RecordView& r) {
            const CaseDeadlines d = deadlinesOf(r, lives[at++], rules, calendar, 46378);
            overdue += d.urgency == Urgency::Overdue;
        });
        benchmark::DoNotOptimize(overdue);
    }
}
BENCHMARK(BM_DeadlinesOfEveryCase)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: case_life_bench CASE_FILE SHARE_FOLDER [benchmark options]\n");
        return 2;
    }
    caseFile = argv[1];
    shareFolder = argv[2];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
