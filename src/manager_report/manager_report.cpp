#include "manager_report/manager_report.h"

#include "manager_report/shipped_fonts.h"
#include "report/page_painter.h"
#include "store/errors.h"

#include <QGuiApplication>

#include <memory>

namespace tamarek::manager {
namespace {

// Qt's own notes while the report is made (an offscreen platform without a
// runtime folder, say) are not the user's business: a report that cannot be
// written says so itself. Critical and fatal messages still get through.
QtMessageHandler qtMessagesBefore = nullptr;
void dropQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    if (qtMessagesBefore) qtMessagesBefore(type, context, message);
}

int nesting = 0;

}  // namespace

ReportApplication::ReportApplication() {
    QCoreApplication* running = QCoreApplication::instance();
    if (running && !qobject_cast<QGuiApplication*>(running))
        throw Error(QStringLiteral("The report needs a QGuiApplication, and this process runs another kind"));
    if (nesting++ == 0) qtMessagesBefore = qInstallMessageHandler(dropQtNotes);
    if (!running) own_ = std::make_unique<QGuiApplication>(argc_, argv_);
    loadShippedFonts();
}

ReportApplication::~ReportApplication() {
    own_.reset();
    if (--nesting == 0) qInstallMessageHandler(qtMessagesBefore);
}

std::optional<ReportFormat> reportFormatFor(const QString& path) {
    if (path.endsWith(QStringLiteral(".pdf"))) return ReportFormat::Pdf;
    if (path.endsWith(QStringLiteral(".png"))) return ReportFormat::Png;
    return std::nullopt;
}

void writeManagerReport(const CaseTally& tally, const ReportHeading& heading, const QString& path, ReportFormat format,
                        const CaseOutcomes* outcomes) {
    const ReportApplication application;
    const std::vector<report::RenderedPage> pages{managerReportPage(tally, heading, outcomes)};
    if (format == ReportFormat::Png)
        report::writePngs(pages, path, kPngDotsPerInch);
    else
        report::writePdf(pages, path, QStringLiteral("Garanciális ügyek – vezetői jelentés"));
}

}  // namespace tamarek::manager
