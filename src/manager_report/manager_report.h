// The manager's report written to a file: one A4 page as PDF, or the same
// page as one PNG image. This is the library's one entry for tamarek-cases.
#pragma once

#include "manager_report/case_tally.h"
#include "manager_report/report_page.h"

#include <QString>

#include <memory>
#include <optional>

class QGuiApplication;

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

// What laying out and drawing the report needs, for as long as it lives: Qt's
// fonts need a QGuiApplication. A command-line run has none, and gets one on
// the offscreen platform, so the report is made
// the same way with or without a display; it ends with this object. Qt's
// own notes meanwhile (an offscreen platform without a runtime folder, say)
// are not the user's business and are dropped; critical messages are not.
// Throws tamarek::Error when the process runs a QCoreApplication alone.
class ReportApplication {
public:
    ReportApplication();
    ~ReportApplication();
    ReportApplication(const ReportApplication&) = delete;
    ReportApplication& operator=(const ReportApplication&) = delete;

private:
    int argc_ = 3;
    char program_[14] = "tamarek-cases";
    char option_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[4] = {program_, option_, platform_, nullptr};
    std::unique_ptr<QGuiApplication> own_;
};

// Lays out the report and writes it to `path` in `format`, replacing the
// file, within a ReportApplication of its own (or the caller's). Throws
// tamarek::Error naming the file when it cannot be written. `outcomes`: what
// the journal says, when the case file has one.
void writeManagerReport(const CaseTally& tally, const ReportHeading& heading, const QString& path, ReportFormat format,
                        const CaseOutcomes* outcomes = nullptr);

}  // namespace tamarek::manager
