#include "cli/report_command.h"

#include "caselife/deadlines.h"
#include "caselife/journal.h"
#include "caselife/life_data.h"
#include "cli/case_filter.h"
#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/progress.h"
#include "cli/status_command.h"
#include "manager_report/manager_report.h"
#include "store/case_file.h"
#include "store/errors.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <QDateTime>

#include <filesystem>
#include <system_error>

namespace tamarek::cli {
namespace {

// The journal beside the case file, folded, with the rules its deadlines
// are judged by; nothing when the file has no journal, so that a shop
// without one pays nothing for it. A journal that cannot be used stops the
// report as it stops status.
struct Journal {
    caselife::CaseLives lives;
    manager::CaseOutcomes outcomes;
    caselife::WorkingCalendar calendar;
    bool calendarShort = false;  // today's deadlines run past the years whose moved days are known
};
std::optional<Journal> journalOf(const std::filesystem::path& caseFile) {
    std::error_code ec;
    if (!std::filesystem::exists(caselife::journalPathFor(caseFile), ec)) return std::nullopt;
    try {
        caselife::LifeData data = caselife::loadLifeData(caseFile);
        const int today = statusToday();
        const bool calendarShort = caselife::calendarShortOf(data.rules, data.calendar, today);
        caselife::WorkingCalendar calendar = data.calendar;
        manager::CaseOutcomes outcomes(std::move(data), today);
        return Journal{caselife::CaseLives::read(caseFile), std::move(outcomes), std::move(calendar), calendarShort};
    } catch (const caselife::RulesError& e) {
        throw CommandFailure{messageBytes(e.text()), kExitFailure};
    } catch (const caselife::JournalError& e) {
        throw CommandFailure{messageBytes(e.text()), kExitFailure};
    }
}

}  // namespace

int runReport(const Arguments& args, std::ostream&, std::ostream& err) {
    const CaseFilter filter = CaseFilter::fromArguments(args);
    const CaseSource source = caseSource(args);
    const std::optional<std::string> named = args.value(kOutputOption.name);
    const QString output = named ? wordText(*named) : manager::kDefaultReportFile;
    const std::optional<manager::ReportFormat> format = manager::reportFormatFor(output);
    if (!format)
        throw UsageError{messageBytes(
            translate("tamarek-cases", "option '-o': '%1' names no .pdf or .png file").arg(wordText(*named)))};

    refuseInputAsOutput(textPath(output), messageBytes(output), source.path);

    // The record count bounds the number of customers: their map is sized
    // once. A file that cannot be read fails in the scan, with its reason.
    manager::CaseTally tally(static_cast<std::size_t>(wholeRecordsIn(source.path).value_or(0)));
    std::optional<Journal> journal = journalOf(source.path);
    std::size_t position = 0;
    const caselife::CaseLife noEntries;
    Progress progress = Progress::forCommand(err);
    scanCases(
        source,
        [&](const RecordView& r) {
            const std::size_t at = position++;
            if (!filter.matches(r)) return;
            tally.add(r);
            // A case saved since the journal was read counts as one without entries.
            if (journal) journal->outcomes.add(r, at < journal->lives.size() ? journal->lives[at] : noEntries);
        },
        {}, progress.callback());
    progress.clear();

    std::optional<double> from, to;
    if (filter.from()) from = *filter.from();
    if (filter.to()) to = *filter.to();
    // As the name stands, also one that is not UTF-8 (an old share's).
    const manager::ReportHeading heading{pathText(source.path), from, to, QDateTime::currentDateTime()};
    try {
        manager::writeManagerReport(tally, heading, output, *format, journal ? &journal->outcomes : nullptr);
    } catch (const Error& e) {
        throw CommandFailure{messageBytes(e.text()), kExitFailure};
    }
    if (!journal) return kExitOk;
    if (journal->calendarShort) calendarNote(journal->calendar, err);
    return journalDamage(journal->lives.journal(), source.path, err);
}

}  // namespace tamarek::cli
