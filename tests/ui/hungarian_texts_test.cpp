// With Qt's Hungarian translation loaded as the program loads it, Qt's own
// dialogs speak Hungarian, and every caption and button the desk has always
// shown stays as it was: the real windows, driven as the clerk drives them.
#include "desk_window.h"

#include "report/preview_window.h"
#include "report/receipt_print.h"
#include "report/receipt_run.h"
#include "report/status_window.h"
#include "store/qt_hungarian.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::uitest;

namespace {

// What a window showed: its caption and the texts of its push buttons, in
// the order they were made.
struct Shown {
    QString caption;
    QStringList buttons;
};

Shown shown(const QWidget& w) {
    Shown s{w.windowTitle(), {}};
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        if (b->isVisible()) s.buttons << b->text();
    return s;
}

// An answer that records the dialog and presses `key` in it, as pressKey does.
ui::ModalDialogs::Answer record(Shown& into, Qt::Key key) {
    return [&into, press = pressKey(key)](QDialog& d) {
        into = shown(d);
        press(d);
    };
}

// Runs `open`, which opens a modal dialog of Qt's own; once the dialog is up
// it is recorded and closed.
Shown recordQtDialog(const std::function<void()>& open, QStringList* filters = nullptr) {
    Shown s;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        s = shown(*dialog);
        if (auto* files = qobject_cast<QFileDialog*>(dialog); files && filters) *filters = files->nameFilters();
        QMetaObject::invokeMethod(dialog, "reject");
    });
    open();
    return s;
}

// Loads the translation as the program does, once, for the tests that need
// it; they are skipped where it is not installed.
bool hungarianLoaded() {
    static const bool loaded = installQtHungarian(*QCoreApplication::instance());
    if (!loaded) qInfo("no qtbase_hu.qm in %s", qPrintable(qtTranslationsFolder()));
    return loaded;
}
const char* const kNoHungarian = "Qt's Hungarian translation (Debian's qt6-translations-l10n) is not installed";

}  // namespace

class HungarianTextsTest : public QObject {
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

    void deskDialogsKeepTheirCaptionsAndButtons() {
        if (!hungarianLoaded()) QSKIP(kNoHungarian);
        WorkDir dir;
        DeskWindows desk;
        Shown search, notFound, about, confirm, readError;

        // The serial search: "Keresés" with "OK" and "Cancel"; Esc searches
        // for the default, which an empty case file does not hold.
        desk.dialogs.answerNext(record(search, Qt::Key_Escape));
        desk.dialogs.answerNext(record(notFound, Qt::Key_Return));
        QTest::mouseClick(desk.form->keres, Qt::LeftButton);

        desk.dialogs.answerNext(record(about, Qt::Key_Return));
        desk.form->Nvjegy1->trigger();

        // The browse window at the end of an empty file asks "Confirm"; No
        // goes on to read the first case, which is not there.
        desk.form->allz1->trigger();
        desk.dialogs.answerNext(record(confirm, Qt::Key_Escape));
        desk.dialogs.answerNext(record(readError, Qt::Key_Return));
        QTest::mouseClick(desk.browse->Button1, Qt::LeftButton);

        QCOMPARE(desk.dialogs.unanswered(), QStringList());
        QCOMPARE(desk.browse->windowTitle(), QStringLiteral("Tallózás"));
        QCOMPARE(search.caption, QStringLiteral("Keresés"));
        QCOMPARE(search.buttons, (QStringList{"OK", "Cancel"}));
        QCOMPARE(about.caption, QStringLiteral("Névjegy"));
        QCOMPARE(about.buttons, QStringList{"OK"});
        QCOMPARE(confirm.caption, QStringLiteral("Confirm"));
        QCOMPARE(confirm.buttons, (QStringList{"&Yes", "&No"}));
        for (const Shown* box : {&notFound, &readError}) {
            QCOMPARE(box->caption, QStringLiteral("Tamarek"));
            QCOMPARE(box->buttons, QStringList{"OK"});
        }
    }

    // The receipt's windows keep their titles and "Cancel"; the preview's
    // toolbar and its save dialog are Hungarian, and so is Qt's file dialog.
    void receiptWindowsKeepTheirTitles() {
        if (!hungarianLoaded()) QSKIP(kNoHungarian);
        WorkDir dir;
        QVERIFY(QFile::copy(QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav"), QStringLiteral("Project1.rav")));
        ReceiptRun receipt;
        Shown status, preview, outputOptions, saveDialog;
        QStringList toolbar, filters;
        receipt.setWindowHook([&](QDialog* d) {
            if (qobject_cast<report::StatusWindow*>(d)) {
                status = shown(*d);
                return;
            }
            auto* window = qobject_cast<report::PreviewWindow*>(d);
            QVERIFY(window);
            preview = shown(*d);
            for (const QAction* a : d->findChild<QToolBar*>()->actions())
                if (!a->isSeparator() && !a->text().isEmpty()) toolbar << a->text() + " | " + a->toolTip();
            outputOptions = recordQtDialog([window] { window->print(); });
            saveDialog = recordQtDialog([window] { window->save(); }, &filters);
            d->accept();
        });
        receipt.run({{"name", "Nagy Péter"}, {"fogyigeny", "Csere"}, {"sorszam", "1042"}});

        QCOMPARE(status.caption, QStringLiteral("Report Status"));
        QCOMPARE(status.buttons, QStringList{"Cancel"});
        QCOMPARE(preview.caption, QStringLiteral("Report Preview"));
        // "Output Options" is the print dialog, or where no printer is
        // installed the box that says so.
        QCOMPARE(outputOptions.caption, QStringLiteral("Output Options"));
        QCOMPARE(toolbar, (QStringList{"Nyomtatás... | A nyugta nyomtatása (Ctrl+P)",
                                       "Mentés... | A nyugta mentése PDF-fájlba vagy oldalanként PNG-képekbe (Ctrl+S)",
                                       "Első | Első oldal (Ctrl+Home)", "Előző | Előző oldal (PgUp)",
                                       "Következő | Következő oldal (PgDown)", "Utolsó | Utolsó oldal (Ctrl+End)",
                                       "Kicsinyítés | A lap kicsinyítése (Ctrl+-)",
                                       "Nagyítás | A lap nagyítása (Ctrl++)", "Bezárás | Az előnézet bezárása"}));
        QCOMPARE(saveDialog.caption, QStringLiteral("A nyugta mentése"));
        QCOMPARE(filters, (QStringList{"PDF-dokumentum (*.pdf)", "PNG-képek, oldalanként egy (*.png)"}));
        QVERIFY2(saveDialog.buttons.contains(QStringLiteral("Mégse")), qPrintable(saveDialog.buttons.join(", ")));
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

QTEST_MAIN(HungarianTextsTest)
#include "hungarian_texts_test.moc"
