#include "report/status_window.h"

#include "report/report_generator.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarek::report {

StatusWindow::StatusWindow(QWidget* parent, ReceiptWindowHook hook)
    : QDialog(parent), status_(new QLabel(this)), hook_(std::move(hook)) {
    setObjectName(QStringLiteral("reportStatus"));
    setWindowTitle(kTitle);
    setModal(true);
    status_->setObjectName(QStringLiteral("statusText"));
    status_->setMinimumWidth(260);
    status_->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(buttons, 0, Qt::AlignCenter);
    stepper_.setInterval(0);
    connect(&stepper_, &QTimer::timeout, this, &StatusWindow::step);
}

QString StatusWindow::statusText() const { return status_->text(); }

void StatusWindow::showGenerating(int page) {
    status_->setText(QString(kStatusFormat).replace(QLatin1String("%p"), QString::number(page)));
}

bool StatusWindow::generate(const ReportGenerator& generator, std::vector<RenderedPage>& pages) {
    generator_ = &generator;
    pages_ = &pages;
    showGenerating(1);
    // Generation starts from inside the window's own event loop, so the
    // window is on screen and "Cancel" answers between any two pages.
    QTimer::singleShot(0, this, [this] {
        if (hook_) hook_(this);
        if (isVisible()) stepper_.start();
    });
    const bool done = exec() == QDialog::Accepted;
    stepper_.stop();
    return done;
}

void StatusWindow::step() {
    const int next = static_cast<int>(pages_->size());
    if (next >= generator_->pageCount()) {
        stepper_.stop();
        accept();
        return;
    }
    showGenerating(next + 1);
    pages_->push_back(generator_->page(next));
}

}  // namespace tamarek::report
