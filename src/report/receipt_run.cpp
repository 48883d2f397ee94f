#include "report/receipt_run.h"

#include "report/preview_window.h"
#include "report/report_generator.h"
#include "report/status_window.h"

namespace tamarek {

ReceiptRun::ReceiptRun(QWidget* dialogParent) : dialogParent_(dialogParent) {}

ReceiptRun::~ReceiptRun() = default;

void ReceiptRun::run(const ReceiptParams& params) {
    // loadProject() looks for the file in the working directory.
    if (!project_) project_ = std::make_unique<report::Project>(report::loadProject(report::kProjectFileName));
    for (const ReceiptParam& p : params) params_.set(p.name, p.value);

    const report::Report& active = project_->activeReport();
    const report::ReportGenerator generator(active, params_);
    std::vector<report::RenderedPage> pages;
    {
        report::StatusWindow status(dialogParent_, hook_);
        if (!status.generate(generator, pages)) return;
    }
    // Saved files are named after the report and the case, so a folder of
    // saved receipts sorts by serial number.
    const QString serial = params_.value(QStringLiteral("sorszam")).trimmed();
    const QString documentName = serial.isEmpty() ? active.name : active.name + QLatin1Char(' ') + serial;
    report::PreviewWindow preview(std::move(pages), documentName, dialogParent_, hook_);
    preview.showModal();
}

}  // namespace tamarek
