// The preview as the clerk uses it: paging, zoom, saving, and printing
// through "Output Options".
#include "report/preview_window.h"
#include "modal_driver.h"
#include "pdf_text.h"
#include "report/page_view.h"
#include "report/receipt_print.h"
#include "report/report_generator.h"
#include "store/errors.h"
#include "test_fonts.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamarek::report;
using namespace tamarek::report::testing;

namespace {

// Three pages, each saying which it is, on A5 so a wrong page size shows.
std::vector<RenderedPage> threePages() {
    // Parsed once, on the first call, and kept for the later ones. Three copies of a one-page
    // report give the three pages, and each prints its copy name followed by 77.
    static const Project project = parseProject(R"({"format": "tamarek-report", "version": 1, "reports": [{
        "name": "Próba", "page": {"size": "A5"}, "copies": ["első lap", "második lap", "harmadik lap"],
        "items": [{"type": "text", "x": 10, "y": 10, "w": 100, "h": 10, "text": "{{$copy}} {{sorszam}}"}]}]})");
    ReportParameters params;
    params.set("sorszam", "77");
    return ReportGenerator(project.activeReport(), params).allPages();
}

}  // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT
private:
    // Shared by all the slots, so each writes under file names of its own.
    QTemporaryDir dir_;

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

    void savesPdfAndOnePngPerPage() {
        PreviewWindow w(threePages(), "Próba");
        const QString pdf = dir_.filePath("proba.pdf");
        // The name's suffix picks the format: .pdf puts all the pages into one file, while .png
        // below writes one numbered file per page and returns their names.
        w.saveAs(pdf);
        QCOMPARE(pdfPageCount(pdf), 3);
        QCOMPARE(words(pdfText(pdf, 3, 3)), QStringLiteral("harmadik lap 77"));

        const QStringList pngs = w.saveAs(dir_.filePath("proba.png"));
        QCOMPARE(pngs, QStringList(
                           {dir_.filePath("proba-1.png"), dir_.filePath("proba-2.png"), dir_.filePath("proba-3.png")}));
        const QImage first(pngs.front());
        // 148 / 25.4 * 200 = 1165.4, so 1165 pixels.
        QCOMPARE(first.width(), qRound(148 / 25.4 * 200));  // A5 at 200 dpi
        // The corner lies outside the text item, so it shows the bare sheet, which must be painted
        // white and not left transparent.
        QVERIFY(first.pixelColor(0, 0) == Qt::white);

        // A folder that does not exist: the failure names the file.
        try {
            w.saveAs(dir_.filePath("nincs/ilyen/proba.pdf"));
            QFAIL("saved into a missing folder");
        } catch (const tamarek::Error& e) {
            QVERIFY(e.text().contains("nincs/ilyen/proba.pdf"));
        }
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

    void outputOptionsDialog() {
        // A printer that writes PDF lets the dialog itself be tested on a machine where `print()`
        // would stop at the message box.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir_.filePath("dialog.pdf"));
        QPrintDialog dialog(&printer);
        setUpOutputOptions(dialog, 3);
        QString shownTitle;
        whenModalAppears([&](QWidget* m) {
            shownTitle = m->windowTitle();
            QMetaObject::invokeMethod(m, "reject");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(shownTitle, QStringLiteral("Output Options"));
        QCOMPARE(dialog.minPage(), 1);
        QCOMPARE(dialog.maxPage(), 3);
        QVERIFY(dialog.testOption(QAbstractPrintDialog::PrintCurrentPage));
        QVERIFY(dialog.testOption(QAbstractPrintDialog::PrintCollateCopies));
    }

    // What reaches the paper for each choice in "Output Options", printed to
    // a PDF printer through the same routine as a real one.
    void printedSheets_data() {
        // The enum travels as an int and is cast back in the test. `from` and `to` count from 1
        // and matter only in the PageRange rows; the others hold 0.
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("sheets");
        const QString a = "első lap 77", b = "második lap 77", c = "harmadik lap 77";
        QTest::newRow("all") << int(QPrinter::AllPages) << 0 << 0 << 1 << true << QStringList{a, b, c};
        // The page shown is the one at index 1, which `printedSheets` passes to `printReceipt`, so
        // the second page is expected.
        QTest::newRow("page shown") << int(QPrinter::CurrentPage) << 0 << 0 << 1 << true << QStringList{b};
        QTest::newRow("2 to 3") << int(QPrinter::PageRange) << 2 << 3 << 1 << true << QStringList{b, c};
        // With three pages, 3 to 9 comes down to page 3 alone, without blank sheets or an error.
        QTest::newRow("range past end") << int(QPrinter::PageRange) << 3 << 9 << 1 << true << QStringList{c};
        QTest::newRow("2 copies collated")
            << int(QPrinter::PageRange) << 1 << 2 << 2 << true << QStringList{a, b, a, b};
        // Uncollated copies repeat each page before the next one; collated copies repeat the whole
        // range.
        QTest::newRow("2 copies uncollated")
            << int(QPrinter::PageRange) << 1 << 2 << 2 << false << QStringList{a, a, b, b};
    }
    void printedSheets() {
        QFETCH(int, range);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QStringList, sheets);
        // The row's tag in the name keeps the output of one row from overwriting another's.
        const QString out = dir_.filePath(QStringLiteral("print-%1.pdf").arg(QTest::currentDataTag()));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPrintRange(QPrinter::PrintRange(range));
        if (range == QPrinter::PageRange) printer.setFromTo(from, to);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        QVERIFY(printReceipt(printer, threePages(), 1));
        // If the printing system multiplies the copies itself, the PDF need not hold the repeated
        // pages listed in the row. Single-copy rows are still compared.
        if (printer.supportsMultipleCopies() && copies > 1) QSKIP("the printing system makes the copies");
        // The count comes first, so the loop below asks only for pages that exist.
        QCOMPARE(pdfPageCount(out), sheets.size());
        for (int i = 0; i < sheets.size(); ++i) QCOMPARE(words(pdfText(out, i + 1, i + 1)), sheets[i]);
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "preview_window_test.moc"
