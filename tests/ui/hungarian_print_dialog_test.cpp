// "Output Options" is Qt's own print dialog: in English without Qt's
// Hungarian translation, in Hungarian with it, its title the desk's in both.
#include "hungarian_fixture.h"

#include "report/receipt_print.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::uitest;

class HungarianPrintDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Declared first, so it runs before the translation is loaded for the rest.
    void withoutTheTranslationQtStaysEnglish_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("no qtbase_hu.qm") << QByteArray();
        QTest::newRow("a qtbase_hu.qm that is no translation") << QByteArray("not a translation");
    }
    void withoutTheTranslationQtStaysEnglish() {
        QFETCH(QByteArray, file);
        QTemporaryDir folder;
        if (!file.isNull()) {
            QFile qm(folder.filePath(QStringLiteral("qtbase_hu.qm")));
            QVERIFY(qm.open(QIODevice::WriteOnly) && qm.write(file) == file.size());
        }
        QVERIFY(!installQtHungarian(*QCoreApplication::instance(), folder.path()));
        QPrintDialog dialog;
        report::setUpOutputOptions(dialog, 1);
        const Shown seen = recordQtDialog([&] { dialog.exec(); });
        QCOMPARE(seen.caption, QStringLiteral("Output Options"));
        QVERIFY2(seen.buttons.contains(QStringLiteral("&Print")) && seen.buttons.contains(QStringLiteral("Cancel")),
                 qPrintable(seen.buttons.join(", ")));
    }

    // The print dialog itself, which a machine without a printer never shows
    // from the preview: translated throughout, its title is still the desk's.
    void outputOptionsIsQtsPrintDialogInHungarian() {
        if (!hungarianLoaded()) QSKIP(kNoHungarian);
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("nyugta.pdf")));
        QPrintDialog dialog(&printer);
        report::setUpOutputOptions(dialog, 2);
        const Shown seen = recordQtDialog([&] { dialog.exec(); });
        QCOMPARE(seen.caption, QStringLiteral("Output Options"));
        QVERIFY2(seen.buttons.contains(QStringLiteral("&Nyomtatás")) && seen.buttons.contains(QStringLiteral("Mégse")),
                 qPrintable(seen.buttons.join(", ")));
    }
};

QTEST_MAIN(HungarianPrintDialogTest)
#include "hungarian_print_dialog_test.moc"
