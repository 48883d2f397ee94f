// "Output Options" as Qt's own print dialog, set up for the receipt: its
// title, its page range and its options.
#include "modal_driver.h"
#include "report/receipt_print.h"
#include "test_fonts.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamarek::report;
using namespace tamarek::report::testing;

class PreviewWindowDialogTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

private slots:
    void initTestCase() { installFixedFonts(); }

    void outputOptionsDialog() {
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
};

QTEST_MAIN(PreviewWindowDialogTest)
#include "preview_window_dialog_test.moc"
