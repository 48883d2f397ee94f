// How the cases ended, or how long they have waited, as the journal beside
// the case file tells it: open, overdue and closed counts, how the closed
// ones were settled, the median days from drop-off to close, and the
// oldest cases still open. Gathered in the report's one pass over the
// records, beside the CaseTally, only when the case file has a journal.
#pragma once

#include "caselife/case_life.h"
#include "caselife/deadlines.h"
#include "caselife/life_data.h"
#include "store/case_record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tamarek::manager {

inline constexpr std::size_t kOldestOpenCases = 5;

struct OpenCase {
    std::int32_t serial = 0;
    std::int32_t day = 0;  // dropped off on
    QString name;
    QString product;  // the designation, else the SKU
    caselife::CaseState state = caselife::CaseState::Open;
    caselife::Urgency urgency = caselife::Urgency::Within;
};

class CaseOutcomes {
public:
    // `today` is the day deadlines are judged on and ages counted to.
    CaseOutcomes(caselife::LifeData data, int today);

    // Called once per case, in file order. A closed case has met every
    // deadline, so only open ones have theirs worked out.
    void add(const RecordView& record, const caselife::CaseLife& life);

    int today() const { return today_; }
    std::int64_t open() const { return open_; }
    std::int64_t overdue() const { return overdue_; }
    std::int64_t closed() const { return closed_; }
    // By Settlement, Repaired first.
    const std::array<std::int64_t, caselife::kLastSettlement>& settlements() const { return settlements_; }
    // Over the closed cases with a drop-off date; nothing when there are none.
    std::optional<double> medianDaysToClose() const;
    // The open cases dropped off first (the earlier in the file on the same
    // day), oldest first; open cases without a date are not among them.
    const std::vector<OpenCase>& oldestOpen() const { return oldest_; }

private:
    caselife::LifeData data_;
    int today_;
    std::int64_t open_ = 0, overdue_ = 0, closed_ = 0;
    std::array<std::int64_t, caselife::kLastSettlement> settlements_{};
    std::vector<std::int32_t> daysToClose_;
    std::vector<OpenCase> oldest_;
};

}  // namespace tamarek::manager
