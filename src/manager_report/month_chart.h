// The chart of cases per month, split by claim: stacked bars under a legend,
// a count axis with round steps and gridlines, laid out as the page's own
// rectangles, lines and text, so the PDF keeps it as shapes and text.
//
// Months without cases between the first and the last show as empty bars,
// so the time axis is even. A span longer than kMaxMonthBars months is shown
// per year instead, where monthly bars would be too thin to read.
//
// The time axis's labels are the page's own text under the chart, never cut:
// when they do not all fit, only every 2nd, 3rd, 6th or 12th month is named
// (January always among them), or every 2nd, 5th, 10th, ... year. Counts are
// grouped in thousands with a space, as a Hungarian writes them.
#pragma once

#include "manager_report/case_tally.h"
#include "report/rendered_page.h"

namespace tamarek::manager {

inline constexpr int kMaxMonthBars = 48;

// Whether the chart of `months` shows months (true) or years.
bool chartShowsMonths(const std::map<MonthIndex, ClaimCounts>& months);

// The label of each bar, "2025.03" or "2025", in order.
std::vector<QString> barLabels(const std::map<MonthIndex, ClaimCounts>& months);

// The chart for `rect` (page dots), with its time axis's labels and title
// below it. Measures text, so it needs a QGuiApplication; `months` may be
// empty (an empty chart).
std::vector<report::PageOp> monthChart(const std::map<MonthIndex, ClaimCounts>& months, const QRectF& rect);

}  // namespace tamarek::manager
