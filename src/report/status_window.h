// "Report Status": the modal window shown while the receipt's pages are
// generated, one page per turn of its event loop, with a "Cancel" button.
#pragma once

#include "report/rendered_page.h"
#include "report/window_hook.h"

#include <QDialog>
#include <QTimer>

#include <vector>

class QLabel;

namespace tamarek::report {

class ReportGenerator;

class StatusWindow : public QDialog {
    Q_OBJECT
public:
    inline static const QString kTitle = QStringLiteral("Report Status");
    inline static const QString kStatusFormat = QStringLiteral("Generating page %p");

    explicit StatusWindow(QWidget* parent = nullptr, ReceiptWindowHook hook = {});

    // Shows the window and generates every page of `generator` into `pages`.
    // Returns false when the clerk pressed "Cancel"; `pages` then holds what
    // was made so far.
    bool generate(const ReportGenerator& generator, std::vector<RenderedPage>& pages);

    QString statusText() const;

private:
    void showGenerating(int page);  // from 1
    void step();

    QLabel* status_;
    QTimer stepper_;
    ReceiptWindowHook hook_;
    const ReportGenerator* generator_ = nullptr;
    std::vector<RenderedPage>* pages_ = nullptr;
};

}  // namespace tamarek::report
