// tamarek-cases status: one row per case with its state after the counter,
// how it was settled and its legal deadlines, from the case file and its
// journal (src/caselife does the folding and the counting).
//
//   tamarek-cases status [--open | --overdue | --closed] [--from DATE] [--to DATE] [--xlsx FILE] [FILE]
#pragma once

#include "caselife/journal_reader.h"
#include "caselife/working_calendar.h"
#include "cli/command_line.h"

#include <QtGlobal>

#include <filesystem>
#include <ostream>

namespace tamarek::cli {

inline constexpr OptionSpec kOpenOption{
    "--open", "",
    QT_TRANSLATE_NOOP("tamarek-cases", "only the cases not closed yet: open, at a service or ready to collect.")};
inline constexpr OptionSpec kOverdueOption{
    "--overdue", "",
    QT_TRANSLATE_NOOP("tamarek-cases", "only the cases past a deadline they have not met (the answer or the repair).")};
inline constexpr OptionSpec kClosedOption{"--closed", "",
                                          QT_TRANSLATE_NOOP("tamarek-cases", "only the cases that were settled.")};

// The day the days left are counted from: today on this machine's calendar.
// Tests set TAMAREK_TODAY=yyyy-mm-dd to fix it; the help does not mention it.
int statusToday();

// For a damaged journal, the one line that says so and where, on `err`, and
// exit 1 (after the command wrote what it could); exit 0 otherwise.
// The one note that deadlines run past the years whose moved working days
// are known, on `err`.
void calendarNote(const caselife::WorkingCalendar& calendar, std::ostream& err);

int journalDamage(const caselife::JournalScan& scan, const std::filesystem::path& caseFile, std::ostream& err);

// The cases (of the --from/--to range, and of the state asked for) as CSV
// on `out` or, with --xlsx, a workbook whose overdue rows are filled red.
// Throws UsageError for more than one of --open, --overdue and --closed;
// CommandFailure (exit 2) when the rules, the working days or the journal
// cannot be read, or the workbook cannot be written; IoError when the case
// file cannot be read. Nothing is written then. A damaged journal: every
// case is written from the entries that can be read, then journalDamage.
int runStatus(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
