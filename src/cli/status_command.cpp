#include "cli/status_command.h"

#include "caselife/case_life.h"
#include "caselife/case_rules.h"
#include "caselife/deadlines.h"
#include "caselife/journal.h"
#include "caselife/life_data.h"
#include "caselife/working_calendar.h"
#include "casetext/convert.h"
#include "cli/case_filter.h"
#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/csv_writer.h"
#include "cli/life_words.h"
#include "cli/list_command.h"
#include "cli/progress.h"
#include "store/translation.h"
#include "workbook/case_workbook.h"

#include <QDate>

#include <array>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace tamarek::cli {
namespace {

using caselife::CaseDeadlines;
using caselife::CaseLife;
using caselife::CaseState;
using caselife::Deadline;
using caselife::kNoDay;
using caselife::Urgency;

// After the case's own columns, in this order (docs/tamarek-cases.md).
constexpr std::array<std::string_view, 18> kStatusColumns = {
    "position",
    "state",
    "settlement",
    "urgency",
    "answer_due",
    "answer_met",
    "answer_days_left",
    "repair_due",
    "repair_met",
    "repair_days_left",
    "quick_replacement",
    "warranty_years",
    "warranty_end",
    "warranty_days_left",
    "claim_after_warranty",
    "keep_until",
    "calendar_known",
    "entries",
};

enum class Wanted { Every, Open, Overdue, Closed };

Wanted wantedStates(const Arguments& args) {
    const std::size_t given = args.count(kOpenOption.name) + args.count(kOverdueOption.name) +
                              args.count(kClosedOption.name);
    if (given > 1)
        throw UsageError{
            messageBytes(translate("tamarek-cases", "status takes one of --open, --overdue and --closed, once"))};
    if (args.has(kOpenOption.name)) return Wanted::Open;
    if (args.has(kOverdueOption.name)) return Wanted::Overdue;
    if (args.has(kClosedOption.name)) return Wanted::Closed;
    return Wanted::Every;
}

// Whether the state alone already rules the case out: a closed case has met
// every deadline, so it is never overdue, and its deadlines need not be
// worked out for --open or --overdue.
bool ruledOut(Wanted wanted, CaseState state) {
    const bool closed = state == CaseState::Closed;
    return wanted == Wanted::Closed ? !closed : (wanted != Wanted::Every && closed);
}

// A cell of the status's columns: a word (a literal, kept as it is), a
// whole number or a day. Made without a string of its own, since a million
// rows of eighteen of them are written; a workbook's cell is made from it.
struct Cell {
    enum class Kind : std::uint8_t { Empty, Word, Number, Day };
    Kind kind = Kind::Empty;
    std::string_view word;
    std::int64_t number = 0;

    static Cell ofNumber(std::int64_t n) { return {Kind::Number, {}, n}; }
    static Cell ofDay(std::int32_t d) { return {Kind::Day, {}, d}; }
};

Cell text(std::string_view word) { return word.empty() ? Cell{} : Cell{Cell::Kind::Word, word, 0}; }
Cell day(std::int32_t d) { return d == kNoDay ? Cell{} : Cell::ofDay(d); }
Cell yesNo(std::optional<bool> b) { return b ? text(*b ? "yes" : "no") : Cell{}; }

// A deadline's due day, the day it was met and the days left while it is pending.
void deadline(std::array<Cell, kStatusColumns.size()>& cells, std::size_t at, const std::optional<Deadline>& d,
              int today) {
    if (!d) return;
    cells[at] = day(d->due);
    cells[at + 1] = day(d->met);
    if (d->pending()) cells[at + 2] = Cell::ofNumber(d->daysLeft(today));
}

std::array<Cell, kStatusColumns.size()> statusCells(std::int64_t position, const CaseLife& life, const CaseDeadlines& d,
                                                    int today) {
    std::array<Cell, kStatusColumns.size()> cells;
    cells[0] = Cell::ofNumber(position);
    cells[1] = text(wordOf(kStateWords, life.state));
    if (life.state == CaseState::Closed) cells[2] = text(wordOf(kSettlementWords, life.closedAs()));
    cells[3] = text(wordOf(kUrgencyWords, d.urgency));
    deadline(cells, 4, d.answer, today);
    deadline(cells, 7, d.repair, today);
    cells[10] = d.quickReplacement ? yesNo(d.quickReplacement) : text("unknown");
    if (d.warranty == caselife::Warranty::NotMandatory) cells[11] = Cell::ofNumber(0);
    if (d.warranty == caselife::Warranty::Ends) {
        cells[11] = Cell::ofNumber(d.warrantyYears);
        cells[12] = day(d.warrantyEnd);
        cells[13] = Cell::ofNumber(d.warrantyEnd - today);
    }
    cells[14] = yesNo(d.claimAfterWarranty);
    cells[15] = day(d.keepUntil);
    if (d.answer)
        cells[16] = yesNo(d.answer->calendarKnown && (!d.repair || d.repair->calendarKnown) &&
                          (d.warranty != caselife::Warranty::Ends || d.warrantyCalendarKnown));
    cells[17] = Cell::ofNumber(life.entries);
    return cells;
}

WorkbookCell workbookCell(const Cell& c) {
    switch (c.kind) {
    case Cell::Kind::Empty: return {};
    case Cell::Kind::Word:
        return WorkbookCell::ofText(QString::fromLatin1(c.word.data(), static_cast<qsizetype>(c.word.size())));
    case Cell::Kind::Number: return WorkbookCell::ofNumber(static_cast<double>(c.number));
    case Cell::Kind::Day: return WorkbookCell::ofDay(static_cast<int>(c.number));
    }
    return {};
}

// Days as yyyy-mm-dd, remembered: the rows of a status share most of their
// due days, and working a date out of a day number is the costly part.
class DayTexts {
public:
    std::string_view operator()(std::int32_t day) {
        Slot& slot = slots_[static_cast<std::uint32_t>(day) % slots_.size()];
        if (slot.day != day) {
            slot.day = day;
            slot.size = 0;
            if (const auto date = civilDate(static_cast<double>(day))) {
                const int parts[] = {date->year, date->month, date->day};
                char* p = slot.text.data();
                for (int k = 0; k < 3; ++k) {
                    if (k > 0) *p++ = '-';
                    const int width = k == 0 ? 4 : 2;
                    for (int w = width - 1, v = parts[k]; w >= 0; --w, v /= 10) p[w] = static_cast<char>('0' + v % 10);
                    p += width;
                }
                slot.size = static_cast<std::size_t>(p - slot.text.data());
            }
        }
        return {slot.text.data(), slot.size};
    }

private:
    struct Slot {
        std::int32_t day = kNoDay;
        std::size_t size = 0;
        std::array<char, 10> text{};
    };
    std::array<Slot, 4096> slots_{};
};

// The row's fields as CSV text, in `scratch` (numbers need at most 20
// characters each) and `days`.
using Scratch = std::array<char, kStatusColumns.size() * 24>;
std::array<std::string_view, kStatusColumns.size()> csvFields(const std::array<Cell, kStatusColumns.size()>& cells,
                                                              Scratch& scratch, DayTexts& days) {
    std::array<std::string_view, kStatusColumns.size()> fields;
    char* at = scratch.data();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        switch (c.kind) {
        case Cell::Kind::Empty: break;
        case Cell::Kind::Word: fields[i] = c.word; break;
        case Cell::Kind::Number: {
            char* end = std::to_chars(at, at + 24, c.number).ptr;
            fields[i] = {at, static_cast<std::size_t>(end - at)};
            at = end;
            break;
        }
        case Cell::Kind::Day: fields[i] = days(static_cast<std::int32_t>(c.number)); break;
        }
    }
    return fields;
}

caselife::LifeData loadDataFiles(const std::filesystem::path& caseFile) {
    try {
        return caselife::loadLifeData(caseFile);
    } catch (const caselife::RulesError& e) {
        throw CommandFailure{messageBytes(e.text()), kExitFailure};
    }
}

}  // namespace

int journalDamage(const caselife::JournalScan& scan, const std::filesystem::path& caseFile, std::ostream& err) {
    const std::optional<QString> damage = caselife::damageReport(scan, caselife::journalPathFor(caseFile));
    if (!damage) return kExitOk;
    writeLine(err, QStringLiteral("tamarek-cases: ") + *damage);
    return kExitFindings;
}

void calendarNote(const caselife::WorkingCalendar& calendar, std::ostream& err) {
    writeLine(err, QStringLiteral("tamarek-cases: ") +
                       translate("tamarek-cases",
                                 "note: the deadlines after %1 count the public holidays but not the "
                                 "moved working days, which are not known yet (calendar_known=no). A shop adds them in "
                                 "its own working-days.json beside the case file.")
                           .arg(calendar.knownThrough()));
}

int statusToday() {
    const QByteArray fixed = qgetenv("TAMAREK_TODAY");
    if (!fixed.isEmpty()) {
        if (const auto d = parseIsoDay(fixed.toStdString())) return *d;
        throw CommandFailure{"TAMAREK_TODAY='" + fixed.toStdString() + "' is not a date written yyyy-mm-dd",
                             kExitFailure};  // a test's mistake, never a user's: not translated
    }
    const QDate d = QDate::currentDate();
    return *dayNumber(d.year(), d.month(), d.day());
}

int runStatus(const Arguments& args, std::ostream& out, std::ostream& err) {
    const Wanted wanted = wantedStates(args);
    const CaseFilter filter = CaseFilter::fromArguments(args);
    const CaseSource source = caseSource(args);
    const std::optional<std::string> xlsx = args.value(kXlsxOption.name);
    if (xlsx) refuseInputAsOutput(wordPath(*xlsx), *xlsx, source.path);
    const int today = statusToday();
    const caselife::LifeData data = loadDataFiles(source.path);
    caselife::CaseLives lives;
    try {
        lives = caselife::CaseLives::read(source.path);
    } catch (const caselife::JournalError& e) {
        throw CommandFailure{messageBytes(e.text()), kExitFailure};
    }

    std::optional<CsvWriter> csv;
    std::optional<CaseWorkbook> book;
    std::int64_t position = 0;
    bool calendarShort = false;
    const auto days = std::make_unique<DayTexts>();
    const auto visit = [&](const RecordView& r) {
        const std::int64_t at = position++;
        // A case saved since the journal was folded waits for the next status.
        if (at >= static_cast<std::int64_t>(lives.size()) || !filter.matches(r)) return;
        const CaseLife& life = lives[static_cast<std::size_t>(at)];
        if (ruledOut(wanted, life.state)) return;
        const CaseDeadlines d = caselife::deadlinesOf(r, life, data.rules, data.calendar, today);
        const bool overdue = d.urgency == Urgency::Overdue;
        if (wanted == Wanted::Overdue && !overdue) return;
        const auto cells = statusCells(at, life, d, today);
        if (cells[16].kind == Cell::Kind::Word && cells[16].word == "no") calendarShort = true;
        if (book) {
            std::array<WorkbookCell, kStatusColumns.size()> bookCells;
            for (std::size_t i = 0; i < cells.size(); ++i) bookCells[i] = workbookCell(cells[i]);
            book->writeCase(r, bookCells, overdue);
        } else {
            Scratch scratch;
            csv->writeCase(r, csvFields(cells, scratch, *days));
        }
    };
    Progress progress = Progress::forCommand(err, !xlsx);
    if (xlsx) {
        try {
            scanCases(
                source, visit,
                [&] {
                    std::vector<QString> names;
                    for (std::string_view n : kStatusColumns) names.push_back(QString::fromLatin1(n.data(), n.size()));
                    book.emplace(wordPath(*xlsx), std::move(names));
                },
                progress.callback());
            book->finish();
            progress.clear();
        } catch (const WorkbookError& e) {
            throw CommandFailure{messageBytes(e.text()), kExitFailure};
        }
        if (calendarShort) calendarNote(data.calendar, err);
        return journalDamage(lives.journal(), source.path, err);
    }
    scanCases(
        source, visit,
        [&] {
            csv.emplace(out);
            csv->writeHeader(kStatusColumns);
        },
        progress.callback());
    progress.clear();
    if (calendarShort) calendarNote(data.calendar, err);
    return journalDamage(lives.journal(), source.path, err);
}

}  // namespace tamarek::cli
