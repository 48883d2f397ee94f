#include "manager_report/case_outcomes.h"

#include "casetext/convert.h"

#include <algorithm>
#include <cmath>

namespace tamarek::manager {

using caselife::CaseState;

namespace {

// The drop-off day, when the record holds a calendar date.
std::optional<std::int32_t> dropOffDay(const RecordView& record) {
    const double datum = record.datum();
    if (!civilDate(datum)) return std::nullopt;
    return static_cast<std::int32_t>(std::trunc(datum));
}

}  // namespace

CaseOutcomes::CaseOutcomes(caselife::LifeData data, int today) : data_(std::move(data)), today_(today) {}

void CaseOutcomes::add(const RecordView& record, const caselife::CaseLife& life) {
    const std::optional<std::int32_t> day = dropOffDay(record);
    if (life.state == CaseState::Closed) {
        ++closed_;
        const std::uint8_t s = life.settlement;
        if (s >= 1 && s <= caselife::kLastSettlement) ++settlements_[s - 1];
        if (day && life.closedDay != caselife::kNoDay) daysToClose_.push_back(life.closedDay - *day);
        return;
    }
    ++open_;
    const caselife::CaseDeadlines d = caselife::deadlinesOf(record, life, data_.rules, data_.calendar, today_);
    if (d.urgency == caselife::Urgency::Overdue) ++overdue_;
    // The list is kept sorted; a case joins it only when it is older than
    // the youngest listed, so a later case of the same day never displaces
    // an earlier one.
    if (!day || (oldest_.size() == kOldestOpenCases && *day >= oldest_.back().day)) return;
    QString product = record.text(field::megn).trimmed();
    if (product.isEmpty()) product = record.text(field::sku).trimmed();
    const OpenCase c{record.sorszam(), *day, record.text(field::name).trimmed(), product, life.state, d.urgency};
    const auto at = std::upper_bound(oldest_.begin(), oldest_.end(), c.day,
                                     [](std::int32_t v, const OpenCase& o) { return v < o.day; });
    oldest_.insert(at, c);
    if (oldest_.size() > kOldestOpenCases) oldest_.pop_back();
}

std::optional<double> CaseOutcomes::medianDaysToClose() const {
    if (daysToClose_.empty()) return std::nullopt;
    std::vector<std::int32_t> days = daysToClose_;
    const std::size_t middle = days.size() / 2;
    std::nth_element(days.begin(), days.begin() + static_cast<std::ptrdiff_t>(middle), days.end());
    const double upper = days[middle];
    if (days.size() % 2 == 1) return upper;
    const double lower = *std::max_element(days.begin(), days.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

}  // namespace tamarek::manager
