#include "manager_report/case_tally.h"

#include "desk/convert.h"

#include <cmath>

namespace tamarek::manager {

CaseTally::CaseTally(std::size_t expectedCases) : customers_(expectedCases) {}

void CaseTally::add(const RecordView& record) {
    const std::size_t claim = claimKind(record);
    ++claims_[claim];
    const double datum = record.datum();
    const double day = std::trunc(datum);
    if (!(day >= monthStart_ && day < nextMonthStart_)) {  // also for a value that is no number
        const std::optional<CivilDate> date = civilDate(datum);
        if (date) {
            lastMonth_ = &months_[date->year * 12 + date->month - 1];
            monthStart_ = *dayNumber(date->year, date->month, 1);
            const std::optional<int> next = date->month == 12 ? dayNumber(date->year + 1, 1, 1)
                                                              : dayNumber(date->year, date->month + 1, 1);
            nextMonthStart_ = next ? *next : monthStart_ + 31;  // December 9999 has no next month
        } else {
            lastMonth_ = nullptr;
            monthStart_ = nextMonthStart_ = 0;
        }
    }
    if (lastMonth_) ++(*lastMonth_)[claim];
    else ++undated_;
    products_.add(record, claim);
    customers_.add(CustomerCases::phoneKey(record.rawText(field::telsz)),
                   CaseMention{record.sorszam(), lastMonth_ ? static_cast<std::int32_t>(day) : kNoDay});
}

}  // namespace tamarek::manager
