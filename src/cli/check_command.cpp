#include "cli/check_command.h"

#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/journal_check.h"
#include "cli/record_check.h"
#include "store/platform_file.h"
#include "store/translation.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace tamarek::cli {
namespace {

std::int64_t fileSize(const CaseSource& source) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(source.path, ec);
    if (ec) platform::throwSystemError(ec.value());
    return static_cast<std::int64_t>(size);
}

QString number(std::int64_t n) { return QString::number(n); }

// The records' findings listed, one a line; the rest counted.
constexpr std::int64_t kListedFindings = 100;

}  // namespace

int runCheck(const Arguments& args, std::ostream& out, std::ostream&) {
    const CaseSource source = caseSource(args);
    std::int64_t records = 0;
    std::int64_t unusual = 0;
    std::int64_t listed = 0;
    std::int64_t unlisted = 0;
    JournalCheck journal(source);
    scanCases(source, [&](const RecordView& r) {
        journal.see(r);
        const QStringList found = recordFindings(r);
        if (!found.isEmpty()) {
            ++unusual;
            // The case's position, from 0, as --position, event and status give it.
            const QString where = translate("tamarek-cases", "position %1 (byte %2, sorszam %3): ")
                                      .arg(number(records), number(records * static_cast<std::int64_t>(kRecordSize)),
                                           QString::number(r.sorszam()));
            for (const QString& f : found) {
                // Listed up to a limit, as the journal's are: a file of
                // zeros would otherwise make a line of every field.
                if (listed < kListedFindings)
                    writeLine(out, where + f);
                else
                    ++unlisted;
                ++listed;
            }
        }
        ++records;
    });
    // Taken after the scan: the file only grows, so what lies past the last
    // whole record read is the partial record (or a case saved meanwhile).
    if (unlisted > 0)
        writeLine(out, translate("tamarek-cases", "%1 more findings in the records (the first %2 are listed)")
                           .arg(number(unlisted), number(kListedFindings)));
    const std::int64_t wholeBytes = records * static_cast<std::int64_t>(kRecordSize);
    const std::int64_t tail = fileSize(source) - wholeBytes;
    writeLine(out, translate("tamarek-cases", "whole records: %1").arg(number(records)));
    if (tail > 0)
        writeLine(out, translate("tamarek-cases",
                                 "partial record at the end: %1 bytes at byte %2 (the desk does not count it; its next "
                                 "save writes over it)")
                           .arg(number(tail), number(wholeBytes)));
    else
        writeLine(out, translate("tamarek-cases", "partial record at the end: none"));
    if (unusual > 0)
        writeLine(out, translate("tamarek-cases", "records the desk would not have written: %1").arg(number(unusual)));
    else
        writeLine(out, translate("tamarek-cases", "records the desk would not have written: none"));
    const std::uint64_t journalFindings = journal.write(out);
    return (unusual > 0 || tail > 0 || journalFindings > 0) ? kExitFindings : kExitOk;
}

}  // namespace tamarek::cli
