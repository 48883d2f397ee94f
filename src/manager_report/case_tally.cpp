#include "manager_report/case_tally.h"

#include "casetext/convert.h"
#include "casetext/purchase_text.h"

#include <cmath>

namespace tamarek::manager {

CaseTally::CaseTally(std::size_t expectedCases) : customers_(expectedCases) {}

void CaseTally::add(const RecordView& record) {
    const std::size_t claim = claimKind(record);
    ++claims_[claim];
    // A price is at most a million million forints, so a sum of any file's
    // cases stays within 64 bits.
    if (const std::optional<std::int64_t> price = readPrice(record))
        values_[claim] += *price;
    else
        ++unknownPrices_;
    const double datum = record.datum();
    // The desk's dates count whole days towards zero, as civilDate() does.
    const double day = std::trunc(datum);
    if (!lastMonth_ || day != runDay_) {  // also for a value that is no number
        const std::optional<CivilDate> date = civilDate(datum);
        lastMonth_ = date ? &months_[monthIndex(date->year, date->month)] : nullptr;
        runDay_ = day;
        if (date) {
            const auto whole = static_cast<std::int32_t>(day);
            if (!firstDay_ || whole < *firstDay_) firstDay_ = whole;
            if (!lastDay_ || whole > *lastDay_) lastDay_ = whole;
        }
    }
    if (lastMonth_)
        ++(*lastMonth_)[claim];
    else
        ++undated_;
    products_.add(record, claim);
    customers_.add(PhoneKey::of(record.rawText(field::telsz)),
                   CaseMention{record.sorszam(), lastMonth_ ? static_cast<std::int32_t>(day) : kNoDay},
                   record.rawText(field::name));
}

}  // namespace tamarek::manager
