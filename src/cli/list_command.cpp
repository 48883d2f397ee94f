#include "cli/list_command.h"

#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/csv_writer.h"
#include "cli/progress.h"
#include "store/translation.h"
#include "workbook/case_workbook.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace tamarek::cli {

void writeCases(const Arguments& args, const CaseFilter& filter, const std::function<bool(const RecordView&)>& wanted,
                std::ostream& out, std::ostream& err) {
    const CaseSource source = caseSource(args);
    const auto xlsx = args.value(kXlsxOption.name);
    Progress progress = Progress::forCommand(err, !xlsx);
    if (xlsx) {
        // The workbook replaces its FILE: never a file the cases are read from.
        refuseInputAsOutput(wordPath(*xlsx), *xlsx, source.path);
        std::optional<CaseWorkbook> book;
        try {
            scanCases(
                source,
                [&](const RecordView& r) {
                    if (filter.matches(r) && wanted(r)) book->writeCase(r);
                },
                [&] { book.emplace(wordPath(*xlsx)); }, progress.callback());
            book->finish();
        } catch (const WorkbookError& e) {
            throw CommandFailure{messageBytes(e.text()), kExitFailure};
        }
        return;
    }
    std::optional<CsvWriter> csv;
    scanCases(
        source,
        [&](const RecordView& r) {
            if (filter.matches(r) && wanted(r)) csv->writeCase(r);
        },
        [&] {
            csv.emplace(out);
            csv->writeHeader();
        },
        progress.callback());
}

int runList(const Arguments& args, std::ostream& out, std::ostream& err) {
    writeCases(
        args, CaseFilter::fromArguments(args), [](const RecordView&) { return true; }, out, err);
    return kExitOk;
}

}  // namespace tamarek::cli
