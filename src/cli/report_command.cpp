#include "cli/report_command.h"

#include "cli/case_filter.h"
#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "manager_report/manager_report.h"
#include "store/case_file.h"
#include "store/errors.h"
#include "store/translation.h"

#include <QDateTime>

namespace tamarek::cli {

int runReport(const Arguments& args, std::ostream&, std::ostream&) {
    const CaseFilter filter = CaseFilter::fromArguments(args);
    const CaseSource source = caseSource(args);
    const std::optional<std::string> named = args.value(kOutputOption.name);
    const QString output = named ? wordText(*named) : manager::kDefaultReportFile;
    const std::optional<manager::ReportFormat> format = manager::reportFormatFor(output);
    if (!format)
        throw UsageError{messageBytes(
            translate("tamarek-cases", "option '-o': '%1' names no .pdf or .png file").arg(wordText(*named)))};

    // The record count bounds the number of customers: their map is sized
    // once. A file that cannot be read fails in the scan, with its reason.
    manager::CaseTally tally(static_cast<std::size_t>(wholeRecordsIn(source.path).value_or(0)));
    scanCases(source, [&](const RecordView& r) {
        if (filter.matches(r)) tally.add(r);
    });

    std::optional<double> from, to;
    if (filter.from()) from = *filter.from();
    if (filter.to()) to = *filter.to();
    const manager::ReportHeading heading{QString::fromStdU16String(source.path.u16string()), from, to,
                                         QDateTime::currentDateTime()};
    try {
        manager::writeManagerReport(tally, heading, output, *format);
    } catch (const Error& e) {
        throw CommandFailure{messageBytes(e.text()), kExitFailure};
    }
    return kExitOk;
}

}  // namespace tamarek::cli
