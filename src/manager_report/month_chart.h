// The chart of cases per month, split by claim: a Qt Charts stacked bar
// chart, drawn wherever the page goes (PDF, PNG) through a DrawingOp.
//
// Months without cases between the first and the last show as empty bars,
// so the time axis is even. A span longer than kMaxMonthBars months is shown
// per year instead, where monthly bars would be too thin to read.
#pragma once

#include "manager_report/case_tally.h"
#include "report/rendered_page.h"

namespace tamarek::manager {

inline constexpr int kMaxMonthBars = 48;

// Whether the chart of `months` shows months (true) or years.
bool chartShowsMonths(const std::map<MonthIndex, ClaimCounts>& months);

// The chart for `rect` (page dots). Needs a QApplication for as long as the
// op is painted; `months` may be empty (an empty chart).
report::DrawingOp monthChart(const std::map<MonthIndex, ClaimCounts>& months, const QRectF& rect);

}  // namespace tamarek::manager
