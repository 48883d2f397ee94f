// With Qt's Hungarian translation loaded as the program loads it, Qt's own
// dialogs speak Hungarian, and every caption and button the desk has always
// shown stays as it was: the real windows, driven as the clerk drives them.
// Qt's print dialog, in English and in Hungarian, is driven in
// hungarian_print_dialog_test.
#include "desk_window.h"
#include "hungarian_fixture.h"

#include "report/preview_window.h"
#include "report/receipt_print.h"
#include "report/receipt_run.h"
#include "report/status_window.h"
#include "store/qt_hungarian.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::uitest;

namespace {

// An answer that records the dialog and presses `key` in it, as pressKey does.
ui::ModalDialogs::Answer record(Shown& into, Qt::Key key) {
    return [&into, press = pressKey(key)](QDialog& d) {
        into = shown(d);
        press(d);
    };
}

}  // namespace

class HungarianTextsTest : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_MAIN(HungarianTextsTest)
#include "hungarian_texts_test.moc"
