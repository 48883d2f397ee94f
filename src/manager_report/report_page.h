// The manager's report laid out on one A4 page, in Hungarian: the file and
// the period, the totals per claim, what the journal says of the cases when
// there is one, the chart of cases per month, the ten
// products with the most cases and the customers who came back.
//
// One page always, so a PNG is the whole report: the customer table takes
// the room left at the foot of the page and says how many it left off.
#pragma once

#include "manager_report/case_outcomes.h"
#include "manager_report/case_tally.h"
#include "report/rendered_page.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tamarek::manager {

inline constexpr std::size_t kTopProducts = 10;
inline const QString kNoCasesText = QStringLiteral("Nincs eset a megadott időszakban.");

struct ReportHeading {
    QString file;                // the case file as the user named it
    std::optional<double> from;  // first and last drop-off day included, if limited
    std::optional<double> to;
    QDateTime made;  // when the report was made, local time; not shown when null
};

// Hungarian dates as the report writes them: "2025. 03. 14.".
QString reportDate(double days);

// A PhoneKey's digits as a Hungarian reads a number: "06 30 123 4567",
// "06 1 234 5678", "+43 1234567"; digits that are no whole national number
// as they are.
QString shownPhone(const QString& key);

// Needs a QGuiApplication (fonts). Without `outcomes` (no journal) their block is
// left out, not shown as zeros.
report::RenderedPage managerReportPage(const CaseTally& tally, const ReportHeading& heading,
                                       const CaseOutcomes* outcomes = nullptr);

}  // namespace tamarek::manager
