#include "cli/report_command.h"

#include "cli/case_filter.h"
#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "manager_report/manager_report.h"
#include "store/case_file.h"
#include "store/errors.h"

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

namespace tamarek::cli {
namespace {

// Past four threads the report waits on adding the parts in file order, not
// on reading; the machine is left to whatever else runs on it.
constexpr std::size_t kReportThreads = 4;

}  // namespace

int runReport(const Arguments& args, std::ostream&, std::ostream&) {
    const CaseFilter filter = CaseFilter::fromArguments(args);
    const CaseSource source = caseSource(args);
    const std::optional<std::string> named = args.value(kOutputOption.name);
    const QString output = named ? wordText(*named) : manager::kDefaultReportFile;
    const std::optional<manager::ReportFormat> format = manager::reportFormatFor(output);
    if (!format) throw UsageError{"option '-o': '" + *named + "' names no .pdf or .png file"};

    // The record count bounds the number of customers: their table is sized
    // once. A file that cannot be read fails in the scan, with its reason.
    manager::CaseTally tally(static_cast<std::size_t>(wholeRecordsIn(source.path).value_or(0)));
    // Qt starts (on this thread, as it must) while the cases are counted.
    // The counting is shared out: each thread gathers the cases of its
    // blocks into a part, and the parts are added in file order.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kReportThreads);
    std::vector<manager::CaseTally::Part> parts(threads);
    std::future<void> counted = std::async(std::launch::async, [&] {
        scanCasesInParallel(
            source, threads,
            [&](std::size_t thread, const RecordView& r) {
                if (filter.matches(r)) parts[thread].add(r);
            },
            [&](std::size_t thread) { tally.add(parts[thread]); });
    });
    const manager::ReportApplication application;
    counted.get();  // an unreadable case file fails here

    std::optional<double> from, to;
    if (filter.from()) from = *filter.from();
    if (filter.to()) to = *filter.to();
    const manager::ReportHeading heading{QString::fromStdU16String(source.path.u16string()), from, to};
    try {
        manager::writeManagerReport(tally, heading, output, *format);
    } catch (const Error& e) {
        throw CommandFailure{messageBytes(e.text()), kExitFailure};
    }
    return kExitOk;
}

}  // namespace tamarek::cli
