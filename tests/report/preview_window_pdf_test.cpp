// What the preview saves and prints, read back with poppler: the pages of a
// PDF, one PNG per page, and the sheets each choice in "Output Options" puts
// on paper.
#include "pdf_text.h"
#include "preview_pages.h"
#include "report/preview_window.h"
#include "report/receipt_print.h"
#include "store/errors.h"
#include "test_fonts.h"

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamarek::report;
using namespace tamarek::report::testing;

class PreviewWindowPdfTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

private slots:
    void initTestCase() { installFixedFonts(); }

    void savesPdfAndOnePngPerPage() {
        PreviewWindow w(threePages(), "Próba");
        const QString pdf = dir_.filePath("proba.pdf");
        w.saveAs(pdf);
        QCOMPARE(pdfPageCount(pdf), 3);
        QCOMPARE(words(pdfText(pdf, 3, 3)), QStringLiteral("harmadik lap 77"));

        const QStringList pngs = w.saveAs(dir_.filePath("proba.png"));
        QCOMPARE(pngs, QStringList(
                           {dir_.filePath("proba-1.png"), dir_.filePath("proba-2.png"), dir_.filePath("proba-3.png")}));
        const QImage first(pngs.front());
        QCOMPARE(first.width(), qRound(148 / 25.4 * 200));  // A5 at 200 dpi
        QVERIFY(first.pixelColor(0, 0) == Qt::white);

        // A folder that does not exist: the failure names the file.
        try {
            w.saveAs(dir_.filePath("nincs/ilyen/proba.pdf"));
            QFAIL("saved into a missing folder");
        } catch (const tamarek::Error& e) {
            QVERIFY(e.text().contains("nincs/ilyen/proba.pdf"));
        }
    }

    // What reaches the paper for each choice in "Output Options", printed to
    // a PDF printer through the same routine as a real one.
    void printedSheets_data() {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("sheets");
        const QString a = "első lap 77", b = "második lap 77", c = "harmadik lap 77";
        QTest::newRow("all") << int(QPrinter::AllPages) << 0 << 0 << 1 << true << QStringList{a, b, c};
        QTest::newRow("page shown") << int(QPrinter::CurrentPage) << 0 << 0 << 1 << true << QStringList{b};
        QTest::newRow("2 to 3") << int(QPrinter::PageRange) << 2 << 3 << 1 << true << QStringList{b, c};
        QTest::newRow("range past end") << int(QPrinter::PageRange) << 3 << 9 << 1 << true << QStringList{c};
        QTest::newRow("2 copies collated")
            << int(QPrinter::PageRange) << 1 << 2 << 2 << true << QStringList{a, b, a, b};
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
        const QString out = dir_.filePath(QStringLiteral("print-%1.pdf").arg(QTest::currentDataTag()));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPrintRange(QPrinter::PrintRange(range));
        if (range == QPrinter::PageRange) printer.setFromTo(from, to);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        QVERIFY(printReceipt(printer, threePages(), 1));
        if (printer.supportsMultipleCopies() && copies > 1) QSKIP("the printing system makes the copies");
        QCOMPARE(pdfPageCount(out), sheets.size());
        for (int i = 0; i < sheets.size(); ++i) QCOMPARE(words(pdfText(out, i + 1, i + 1)), sheets[i]);
    }
};

QTEST_MAIN(PreviewWindowPdfTest)
#include "preview_window_pdf_test.moc"
