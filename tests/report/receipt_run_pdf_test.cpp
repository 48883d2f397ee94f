// A receipt saved from the preview, read back with poppler: the PDF the clerk
// keeps carries every value of the case.
#include "receipt_run_fixture.h"

#include "pdf_text.h"
#include "test_fonts.h"

#include <QFile>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::report;
using namespace tamarek::report::testing;

class ReceiptRunPdfTest : public QObject {
    Q_OBJECT
private:
    tamarek::testing::WorkDir dir_;

private slots:
    void initTestCase() {
        installFixedFonts();
        QVERIFY(!dir_.path().isEmpty());
    }

    // The clerk's way to a file: "Mentés..." in the preview, a name typed in the
    // file dialog; the PDF then reads back with every value.
    void saveFromThePreviewWritesThePdf() {
        QVERIFY(useProject(dir_, kShipped));
        ReceiptRun run;
        const QString target = dir_.filePath("mentett.pdf");
        QCOMPARE(saveFromThePreview(run, target), QStringLiteral("Átvételi elismervény 1042.pdf"));
        QVERIFY(QFile::exists(target));
        const QString text = words(pdfText(target));
        for (const ReceiptParam& p : caseParams()) {
            if (p.name == "hiba") continue;
            QVERIFY2(text.contains(p.value), qPrintable(p.name));
        }
        QVERIFY(text.contains("Bekapcsolás után leáll. A kábel sérült."));
        QCOMPARE(pdfPageCount(target), 2);
    }
};

QTEST_MAIN(ReceiptRunPdfTest)
#include "receipt_run_pdf_test.moc"
