#include "report/preview_window.h"

#include "report/page_painter.h"
#include "report/page_view.h"
#include "report/receipt_print.h"
#include "store/errors.h"

#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tamarek::report {

namespace {

constexpr std::array kZoomSteps{25, 40, 50, 60, 75, 100, 125, 150, 200, 300};
constexpr int kPngDpi = 200;
const QString kPdfFilter = QStringLiteral("PDF-dokumentum (*.pdf)");
const QString kPngFilter = QStringLiteral("PNG-képek, oldalanként egy (*.png)");

}  // namespace

PreviewWindow::PreviewWindow(std::vector<RenderedPage> pages, QString documentName, QWidget* parent,
                             ReceiptWindowHook hook, PreviewWords words)
    : QDialog(parent), pages_(std::move(pages)), documentName_(std::move(documentName)), hook_(std::move(hook)),
      words_(std::move(words)), view_(new PageView), pageLabel_(new QLabel(this)), zoomLabel_(new QLabel(this)) {
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(words_.title);
    setModal(true);
    setSizeGripEnabled(true);

    // The toolbar speaks Hungarian like the rest of the desk; only the
    // window's title is the one the desk has always had.
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto add = [&](QStyle::StandardPixmap icon, const QString& text, const QString& tip, const QKeySequence& key,
                   auto slot) {
        QAction* a = bar->addAction(style()->standardIcon(icon), text, this, slot);
        a->setShortcut(key);
        a->setToolTip(key.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
        return a;
    };
    add(QStyle::SP_FileDialogDetailedView, QStringLiteral("Nyomtatás..."),
        QStringLiteral("%1 nyomtatása").arg(words_.document), QKeySequence::Print, &PreviewWindow::print)
        ->setObjectName(QStringLiteral("print"));
    add(QStyle::SP_DialogSaveButton, QStringLiteral("Mentés..."),
        QStringLiteral("%1 mentése PDF-fájlba vagy oldalanként PNG-képekbe").arg(words_.document), QKeySequence::Save,
        &PreviewWindow::save)
        ->setObjectName(QStringLiteral("save"));
    bar->addSeparator();
    first_ = add(QStyle::SP_MediaSkipBackward, QStringLiteral("Első"), QStringLiteral("Első oldal"),
                 QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    previous_ = add(QStyle::SP_MediaSeekBackward, QStringLiteral("Előző"), QStringLiteral("Előző oldal"),
                    QKeySequence(Qt::Key_PageUp), [this] { showPage(current_ - 1); });
    bar->addWidget(pageLabel_);
    next_ = add(QStyle::SP_MediaSeekForward, QStringLiteral("Következő"), QStringLiteral("Következő oldal"),
                QKeySequence(Qt::Key_PageDown), [this] { showPage(current_ + 1); });
    last_ = add(QStyle::SP_MediaSkipForward, QStringLiteral("Utolsó"), QStringLiteral("Utolsó oldal"),
                QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount() - 1); });
    bar->addSeparator();
    add(QStyle::SP_ArrowDown, QStringLiteral("Kicsinyítés"), QStringLiteral("A lap kicsinyítése"),
        QKeySequence::ZoomOut, &PreviewWindow::zoomOut)
        ->setObjectName(QStringLiteral("zoomOut"));
    bar->addWidget(zoomLabel_);
    add(QStyle::SP_ArrowUp, QStringLiteral("Nagyítás"), QStringLiteral("A lap nagyítása"), QKeySequence::ZoomIn,
        &PreviewWindow::zoomIn)
        ->setObjectName(QStringLiteral("zoomIn"));
    bar->addSeparator();
    add(QStyle::SP_DialogCloseButton, QStringLiteral("Bezárás"), QStringLiteral("Az előnézet bezárása"), QKeySequence(),
        &QDialog::accept)
        ->setObjectName(QStringLiteral("close"));
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    zoomLabel_->setObjectName(QStringLiteral("zoomLabel"));
    zoomLabel_->setContentsMargins(8, 0, 8, 0);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(view_);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);

    view_->setZoomPercent(kStartZoom);
    showPage(0);
}

void PreviewWindow::showModal() {
    // Where no window manager acts on "maximized", the window still covers
    // the screen's free area.
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    if (hook_) QTimer::singleShot(0, this, [this] { hook_(this); });
    exec();
}

int PreviewWindow::zoomPercent() const { return view_->zoomPercent(); }

void PreviewWindow::showPage(int index) {
    if (pages_.empty()) return;
    current_ = std::clamp(index, 0, pageCount() - 1);
    view_->setPage(&pages_[current_]);
    refresh();
}

void PreviewWindow::setZoom(int percent) {
    view_->setZoomPercent(percent);
    refresh();
}

void PreviewWindow::zoomIn() {
    const auto it = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoomPercent());
    if (it != kZoomSteps.end()) setZoom(*it);
}

void PreviewWindow::zoomOut() {
    const auto it = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoomPercent());
    if (it != kZoomSteps.begin()) setZoom(*std::prev(it));
}

void PreviewWindow::refresh() {
    pageLabel_->setText(QStringLiteral("%1. oldal / %2").arg(current_ + 1).arg(pageCount()));
    zoomLabel_->setText(QStringLiteral("%1 %").arg(zoomPercent()));
    first_->setEnabled(current_ > 0);
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < pageCount());
    last_->setEnabled(current_ + 1 < pageCount());
}

QStringList PreviewWindow::saveAs(const QString& path) const {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return writePngs(pages_, path, kPngDpi);
    writePdf(pages_, path, documentName_);
    return {path};
}

void PreviewWindow::save() {
    QString filter = kPdfFilter;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("%1 mentése").arg(words_.document),
                                                QDir::current().filePath(documentName_ + QStringLiteral(".pdf")),
                                                kPdfFilter + QStringLiteral(";;") + kPngFilter, &filter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == kPngFilter ? QStringLiteral(".png") : QStringLiteral(".pdf");
    try {
        saveAs(path);
    } catch (const Error& e) {
        QMessageBox::warning(this, words_.title, e.text());
    }
}

void PreviewWindow::print() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Nothing to choose from: say so and leave the preview as it is;
        // the receipt can still be saved as a PDF.
        QMessageBox box(QMessageBox::Information, words_.outputOptions,
                        QStringLiteral("Ehhez a számítógéphez nincs nyomtató telepítve. %1 a Mentés gombbal "
                                       "PDF-fájlként megőrizhető.")
                            .arg(words_.document),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("noPrinter"));
        box.exec();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName_);
    printer.setPageLayout(pages_.front().pageLayout());
    QPrintDialog dialog(&printer, this);
    setUpOutputOptions(dialog, pageCount(), words_.outputOptions);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!printReceipt(printer, pages_, current_))
        QMessageBox::warning(this, words_.title,
                             QStringLiteral("A(z) „%1” nyomtató nem indítható el.").arg(printer.printerName()));
}

}  // namespace tamarek::report
