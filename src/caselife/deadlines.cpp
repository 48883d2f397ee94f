#include "caselife/deadlines.h"

#include "casetext/convert.h"
#include "casetext/purchase_text.h"

#include <algorithm>
#include <cmath>

namespace tamarek::caselife {
namespace {

// The drop-off day of the record; nothing for a stored value that is no date
// of the years 1 to 9999. Compared with the range rather than made into a
// calendar date: this runs for every case of a status.
std::optional<int> claimDay(const RecordView& record) {
    static const double first = *dayNumber(1, 1, 1);
    static const double last = *dayNumber(9999, 12, 31);
    const double datum = std::floor(record.datum());
    if (!(datum >= first && datum <= last)) return std::nullopt;  // also NaN
    return static_cast<int>(datum);
}

bool holds(const std::array<bool, 3>& claims, std::optional<std::size_t> claim) { return claim && claims[*claim]; }

}  // namespace

std::optional<int> yearsAfter(int day, int years) {
    const auto d = civilDate(day);
    if (!d) return std::nullopt;
    if (const auto same = dayNumber(d->year + years, d->month, d->day)) return *same;
    // No such day in that month (29 February): its last day.
    if (const auto next = dayNumber(d->year + years, d->month + 1, 1)) return *next - 1;
    return std::nullopt;  // past the calendar's last year
}

bool calendarShortOf(const CaseRules& rules, const WorkingCalendar& calendar, int today) {
    return !calendar.knows(calendar.workingDaysAfter(today, rules.answerWorkingDays)) ||
           !calendar.knows(today + rules.repairDays);
}

CaseDeadlines deadlinesOf(const RecordView& record, const CaseLife& life, const CaseRules& rules,
                          const WorkingCalendar& calendar, int today) {
    CaseDeadlines out;
    out.purchaseDay = readPurchaseDay(record);
    out.price = readPrice(record);
    const std::optional<int> claimed = claimDay(record);
    const std::optional<std::size_t> claim = storedClaim(record);

    if (claimed) {
        Deadline answer;
        answer.due = calendar.workingDaysAfter(*claimed, rules.answerWorkingDays);
        answer.met = life.answeredDay;
        answer.calendarKnown = calendar.knows(*claimed) && calendar.knows(answer.due);
        out.answer = answer;
        if (holds(rules.repairClaims, claim)) {
            Deadline repair;
            repair.due = calendar.workingDayFrom(*claimed + rules.repairDays);
            repair.met = life.repairedDay;
            repair.calendarKnown = calendar.knows(*claimed) && calendar.knows(repair.due);
            out.repair = repair;
        }
        out.keepUntil = yearsAfter(*claimed, rules.keepRecordsYears).value_or(kNoDay);
    }

    if (out.purchaseDay && out.price) {
        if (const WarrantyEra* era = rules.eraFor(*out.purchaseDay)) {
            const auto band = std::find_if(era->bands.begin(), era->bands.end(),
                                           [&](const WarrantyBand& b) { return b.holds(*out.price); });
            if (band == era->bands.end()) {
                out.warranty = Warranty::NotMandatory;
            } else if (const auto end = yearsAfter(*out.purchaseDay, band->years)) {
                out.warranty = Warranty::Ends;
                out.warrantyYears = band->years;
                out.warrantyEnd = calendar.workingDayFrom(*end);
                out.warrantyCalendarKnown = calendar.knows(*end) && calendar.knows(out.warrantyEnd);
                if (claimed) out.claimAfterWarranty = *claimed > out.warrantyEnd;
            }
        }
    }

    // The quick replacement is a right of goods under the mandatory
    // warranty alone: none below the lowest band, and unknown while the
    // band is.
    if (!holds(rules.quickReplacementClaims, claim) || out.warranty == Warranty::NotMandatory)
        out.quickReplacement = false;
    else if (out.warranty == Warranty::Ends && claimed)
        out.quickReplacement = *claimed >= *out.purchaseDay &&
                               *claimed <=
                                   calendar.workingDaysAfter(*out.purchaseDay, rules.quickReplacementWorkingDays);

    for (const auto& d : {out.answer, out.repair})
        if (d && d->pending() && (out.nextDue == kNoDay || d->due < out.nextDue)) out.nextDue = d->due;
    if (out.nextDue != kNoDay)
        out.urgency = out.nextDue < today    ? Urgency::Overdue
                      : out.nextDue == today ? Urgency::DueToday
                                             : Urgency::Within;
    return out;
}

}  // namespace tamarek::caselife
