// Which cases a listing, a workbook or a report takes: those whose drop-off
// date falls in a range of days (both ends included) and that ask for one
// claim. A filter with nothing set takes every case.
#pragma once

#include "cli/command_line.h"
#include "store/case_record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tamarek::cli {

// The options every filtering command takes, for its option table. --from
// and --to share their help text, and so one entry of the help.
inline constexpr const char* kDayRangeHelp = QT_TRANSLATE_NOOP(
    "tamarek-cases", "only the cases dropped off on these days or between them, both included; DATE is yyyy-mm-dd.");
inline constexpr OptionSpec kFromOption{"--from", "DATE", kDayRangeHelp, ValueKind::Day};
inline constexpr OptionSpec kToOption{"--to", "DATE", kDayRangeHelp, ValueKind::Day};
inline constexpr OptionSpec kClaimOption{
    "--claim", "TEXT",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "only the cases asking for this claim, \"Csere\", \"Visszavétel\" or \"Szervizbe átvétel\".")};

class CaseFilter {
public:
    // From --from DATE, --to DATE (yyyy-mm-dd) and --claim TEXT (one of the
    // three claims, exactly as the desk writes it). Throws UsageError for a
    // date that is not a real day in that form, a range that ends before it
    // begins, or another claim.
    static CaseFilter fromArguments(const Arguments& args);

    bool matches(const RecordView& record) const;
    // Day numbers (days since 30 December 1899), when a bound is set.
    std::optional<int> from() const { return from_; }
    std::optional<int> to() const { return to_; }

private:
    std::optional<int> from_;
    std::optional<int> to_;
    std::optional<std::size_t> claim_;  // an index of kClaimTexts
};

// A date written yyyy-mm-dd (four digits, two, two) that exists, as its day
// number; nothing otherwise.
std::optional<int> parseIsoDay(std::string_view text);

}  // namespace tamarek::cli
