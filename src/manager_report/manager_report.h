// The manager's report written to a file: one A4 page as PDF, or the same
// page as one PNG image. This is the library's one entry for tamarek-cases.
#pragma once

#include "manager_report/case_tally.h"
#include "manager_report/report_page.h"

#include <QString>

#include <optional>

namespace tamarek::manager {

enum class ReportFormat { Pdf, Png };

inline const QString kDefaultReportFile = QStringLiteral("jelentes.pdf");
// A4 at this resolution is 1240 × 1754 pixels: sharp on a screen, small
// enough to mail.
inline constexpr int kPngDotsPerInch = 150;

// By the name's ending, ".pdf" or ".png" as written (the PNG writer names
// its file "*.png", so "X.PNG" would not be the file asked for); nothing for
// any other name.
std::optional<ReportFormat> reportFormatFor(const QString& path);

// Lays out the report and writes it to `path` in `format`, replacing the
// file. Starts an offscreen QApplication for the chart when the process has
// none, and ends it before returning. Throws tamarek::Error naming the file
// when it cannot be written.
void writeManagerReport(const CaseTally& tally, const ReportHeading& heading, const QString& path,
                        ReportFormat format);

}  // namespace tamarek::manager
