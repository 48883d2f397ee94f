// A case's legal deadlines, worked out from its record, its life in the
// journal, the rules and the working days, as of a day that is passed in
// (never read from a clock here, so that every answer can be checked).
//
// Counting follows the Civil Code's rules for deadlines: the day a deadline
// runs from does not count; one in years ends on the day of the same number
// (the month's last day when it has none); one whose last day is a rest day
// ends on the next working day.
//
// - The answer: the rules' working days after the claim (the drop-off date,
//   `datum`); met by the first "customer told" or the close.
// - The repair: the rules' days after the claim, for the claims it holds for
//   ("Csere", "Szervizbe átvétel"); met by "back from the service" or the close.
// - The quick replacement: a claim for a replacement ("Csere") made within
//   the rules' working days of the purchase must be granted, for goods under
//   the mandatory warranty (a price in one of its bands).
// - The mandatory warranty: from the purchase date, for the years of the
//   price band the price falls in, by the rules of the purchase's era.
//
// A purchase date or price that cannot be read is unknown, and so is what
// depends on it; nothing is guessed.
#pragma once

#include "caselife/case_life.h"
#include "caselife/case_rules.h"
#include "caselife/working_calendar.h"
#include "store/case_record.h"

#include <cstdint>
#include <optional>

namespace tamarek::caselife {

struct Deadline {
    std::int32_t due = kNoDay;
    std::int32_t met = kNoDay;  // the day it was met; kNoDay while it is pending
    // Every day counted lies in a year whose moved days are known.
    bool calendarKnown = true;

    bool pending() const { return met == kNoDay; }
    bool metLate() const { return met != kNoDay && met > due; }
    int daysLeft(int today) const { return due - today; }
};

enum class Urgency : std::uint8_t {
    Within,    // no pending deadline has come
    DueToday,  // a pending deadline is today
    Overdue,   // a pending deadline has passed
};

enum class Warranty : std::uint8_t {
    Unknown,       // the purchase date or the price cannot be read, or no era of the rules holds the purchase
    NotMandatory,  // the price is in no band (below the lowest)
    Ends,          // the mandatory warranty ends on `warrantyEnd`
};

struct CaseDeadlines {
    std::optional<Deadline> answer;  // nothing when the drop-off date is no date
    std::optional<Deadline> repair;  // nothing also for a claim the repair days do not hold for
    std::optional<int> purchaseDay;
    std::optional<std::int64_t> price;
    // Only for goods under the mandatory warranty; nothing: the purchase
    // date, the price (so the band) or the drop-off date is unknown.
    std::optional<bool> quickReplacement;
    Warranty warranty = Warranty::Unknown;
    int warrantyYears = 0;
    std::int32_t warrantyEnd = kNoDay;
    // The warranty's end was rolled past rest days of a year whose moved
    // days are known (or needed no rolling there).
    bool warrantyCalendarKnown = true;
    std::optional<bool> claimAfterWarranty;  // only when the warranty ends on a known day
    std::int32_t keepUntil = kNoDay;         // the record is kept until then
    Urgency urgency = Urgency::Within;
    std::int32_t nextDue = kNoDay;  // the earliest pending deadline
};

// `years` after `day` by the Civil Code's count (29 February to 28 February);
// nothing past the year 9999.
std::optional<int> yearsAfter(int day, int years);

// Whether a deadline running from `today` (the longest, the repair's days)
// reaches a year whose moved working days the calendar does not know: then
// it counts the public holidays alone, and the clerk should be told so.
bool calendarShortOf(const CaseRules& rules, const WorkingCalendar& calendar, int today);

CaseDeadlines deadlinesOf(const RecordView& record, const CaseLife& life, const CaseRules& rules,
                          const WorkingCalendar& calendar, int today);

}  // namespace tamarek::caselife
