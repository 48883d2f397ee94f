// The case receipt as the desk asks for it: loads "Project1.rav" from the
// working directory (once per run of the program), sets the parameters,
// generates the pages under the "Report Status" window and shows them in
// the modal "Report Preview".
#pragma once

#include "casetext/receipt.h"
#include "report/report_parameters.h"
#include "report/report_project.h"
#include "report/window_hook.h"

#include <memory>

class QWidget;

namespace tamarek {

class ReceiptRun : public ReceiptPrinter {
public:
    // The status and preview windows are centred on `dialogParent`.
    explicit ReceiptRun(QWidget* dialogParent = nullptr);
    ~ReceiptRun() override;

    // Throws Error when the project cannot be loaded; a failed load is tried
    // again by the next run. Cancelling the generation returns normally.
    void run(const ReceiptParams& params) override;

    // Test seam: called with the status window and then the preview once each
    // is on screen (see window_hook.h).
    void setWindowHook(ReceiptWindowHook hook) { hook_ = std::move(hook); }

    bool projectLoaded() const { return project_ != nullptr; }
    const report::ReportParameters& parameters() const { return params_; }

private:
    QWidget* dialogParent_;
    std::unique_ptr<report::Project> project_;
    report::ReportParameters params_;
    ReceiptWindowHook hook_;
};

}  // namespace tamarek
