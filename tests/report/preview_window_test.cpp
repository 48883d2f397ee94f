// The preview as the clerk uses it: paging, zoom, and printing through
// "Output Options". What it saves and prints is read back in
// preview_window_pdf_test, and Qt's print dialog driven in
// preview_window_dialog_test.
#include "report/preview_window.h"
#include "modal_driver.h"
#include "preview_pages.h"
#include "report/page_view.h"
#include "test_fonts.h"

#include <QLabel>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QtTest>

using namespace tamarek::report;
using namespace tamarek::report::testing;

class PreviewWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots, so the fonts are in place before any page is
    // laid out.
    void initTestCase() { installFixedFonts(); }

    void pagesAndZoom() {
        PreviewWindow w(threePages(), "Próba");
        // The child widgets are looked up by object name; renaming one in the window makes
        // `findChild` return null here.
        auto* label = w.findChild<QLabel*>("pageLabel");
        auto* zoom = w.findChild<QLabel*>("zoomLabel");
        auto* view = w.findChild<PageView*>("pageView");
        QCOMPARE(w.pageCount(), 3);
        QCOMPARE(label->text(), QStringLiteral("1. oldal / 3"));
        QCOMPARE(zoom->text(), QStringLiteral("60 %"));
        // 60 % of an A5 sheet's real size on this screen.
        QCOMPARE(view->width(), qRound(148 / 25.4 * view->logicalDpiX() * 0.6));
        const int at60 = view->height();

        // The zoom moves along fixed steps: 60, 75, 100 on the way in, then 75, 60, 50 for the
        // three steps out.
        w.zoomIn();
        QCOMPARE(w.zoomPercent(), 75);
        w.zoomIn();
        QCOMPARE(w.zoomPercent(), 100);
        // 210 mm is the height of A5. At 96 dpi that is 210 / 25.4 * 96 = 793.7, so 794 pixels.
        QCOMPARE(view->height(), qRound(210 / 25.4 * view->logicalDpiY()));
        w.zoomOut();
        w.zoomOut();
        w.zoomOut();
        QCOMPARE(w.zoomPercent(), 50);
        QVERIFY(view->height() < at60);
        for (int i = 0; i < 10; ++i) w.zoomOut();
        QCOMPARE(w.zoomPercent(), 25);  // the smallest step holds

        // `showPage` counts from 0 while the label counts from 1, so index 2 is shown as page 3.
        w.showPage(2);
        QCOMPARE(label->text(), QStringLiteral("3. oldal / 3"));
        w.showPage(7);  // past the end stays on the last page
        QCOMPARE(w.currentPage(), 2);
        w.showPage(-1);
        QCOMPARE(w.currentPage(), 0);
    }

    void printAsksForOutputOptions() {
        PreviewWindow w(threePages(), "Próba");
        QString title, text;
        // This has to be set up before `print()`, which does not return until the modal window is
        // answered. The callback runs inside that window's event loop.
        whenModalAppears([&](QWidget* m) {
            title = m->windowTitle();
            // The modal is either the message box about the missing printer or the print dialog.
            // `text` stays empty for the latter.
            if (auto* box = qobject_cast<QMessageBox*>(m)) text = box->text();
            // Both kinds of window are a QDialog, so `reject` can be called by name through the
            // plain QWidget pointer.
            QMetaObject::invokeMethod(m, "reject");
        });
        w.print();
        QCOMPARE(title, QStringLiteral("Output Options"));
        // Without a printer the dialog says so; with one, nothing is printed on Cancel.
        if (QPrinterInfo::availablePrinters().isEmpty())
            QVERIFY(text.startsWith("Ehhez a számítógéphez nincs nyomtató telepítve."));
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "preview_window_test.moc"
