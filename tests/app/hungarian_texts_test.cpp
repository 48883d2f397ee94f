// With Qt's Hungarian translation loaded as the program loads it, Qt's own
// dialogs speak Hungarian, and every caption and button the desk has always
// shown stays as it was: the real windows, driven as the clerk drives them.
#include "app/qt_hungarian.h"
#include "desk/app_control.h"
#include "desk/case_store.h"
#include "desk/entry_form.h"
#include "modal_driver.h"
#include "report/preview_window.h"
#include "report/receipt_print.h"
#include "report/receipt_run.h"
#include "report/status_window.h"
#include "ui/Unit2.h"
#include "ui/about.h"
#include "ui/dialogs.h"
#include "ui/garancia.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace tamarek;
using tamarek::report::testing::whenModalAppears;

namespace {

// What a dialog showed: its caption and the texts of its push buttons, in
// the order they were made.
struct Shown {
    QString caption;
    QStringList buttons;
};

Shown shown(const QWidget& w) {
    Shown s{w.windowTitle(), {}};
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (qobject_cast<const QPushButton*>(b) && b->isVisible()) s.buttons << b->text();
    return s;
}

class NoProgramControl : public AppControl {
public:
    void quit() override {}
    void startAgain() override {}
};

// The main window, the browse window and the About box as the program makes
// them, on an empty case file in a folder of their own, with the real
// receipt run; every dialog is answered by the test.
struct Desk {
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    ui::ModalDialogs dialogs;
    ReceiptRun receipt;
    NoProgramControl control;
    CaseStore store;
    std::unique_ptr<ui::TForm1> form;
    std::unique_ptr<ui::TForm2> browse;
    std::unique_ptr<ui::TAboutBox> about;

    Desk() {
        QDir::setCurrent(dir.path());
        dialogs.expectAnswers();
        DeskEnvironment env{QStringLiteral("Kata"), {QStringLiteral("yyyy. MM. dd."), QLatin1Char('.')},
                            [] { return 46000; }};
        form = std::make_unique<ui::TForm1>(dialogs, receipt, control, store, env);
        browse = std::make_unique<ui::TForm2>(dialogs, store, env.dateFormat,
                                              [this](const std::function<void()>& h) { form->desk().runGuarded(h); });
        about = std::make_unique<ui::TAboutBox>();
        form->setSecondaryWindows(browse.get(), about.get());
        form->showCentred();
    }
    ~Desk() { QDir::setCurrent(previousDir); }

    // Queues an answer that records the dialog and presses `key` in it.
    void answer(Shown& into, Qt::Key key) {
        dialogs.answerNext([&into, key](QDialog& d) {
            into = shown(d);
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, key);
        });
    }

    void fillCase() {
        const std::pair<Input, const char*> inputs[] = {
            {Input::Editn, "Nagy Péter"},   {Input::Editc, "Szeged, Fő u. 1."}, {Input::Editt, "06 30 123 4567"},
            {Input::Editaru, "12990"},      {Input::Editsku, "PSZ-200"},        {Input::Editvasido, "2025. 11. 02."},
            {Input::Editmegnev, "Porszívó"}, {Input::hiba, "Nem kapcsol be."}};
        for (const auto& [input, text] : inputs) form->setText(input, QString::fromUtf8(text));
        form->setClaimText(QStringLiteral("Csere"));
    }
};

}  // namespace

class HungarianTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!app::installQtHungarian(*QCoreApplication::instance()))
            QSKIP(qPrintable(QStringLiteral("qtbase_hu.qm is not in %1 (Debian's qt6-translations-l10n); "
                                            "the program runs in English there")
                                 .arg(app::qtTranslationsFolder())));
    }

    void deskDialogsKeepTheirCaptionsAndButtons() {
        Desk desk;
        Shown search, notFound, about, confirm, readError, missingProject;

        // The serial search: "Keresés" with "OK" and "Cancel"; Esc searches
        // for the default, which an empty case file does not hold.
        desk.answer(search, Qt::Key_Escape);
        desk.answer(notFound, Qt::Key_Return);
        QTest::mouseClick(desk.form->keres, Qt::LeftButton);

        desk.answer(about, Qt::Key_Return);
        desk.form->Nvjegy1->trigger();

        // The browse window at the end of an empty file asks "Confirm"; No
        // goes on to read the first case, which is not there.
        desk.form->allz1->trigger();
        QCOMPARE(desk.browse->windowTitle(), QStringLiteral("Tallózás"));
        desk.answer(confirm, Qt::Key_Escape);
        desk.answer(readError, Qt::Key_Return);
        QTest::mouseClick(desk.browse->Button1, Qt::LeftButton);

        // A receipt without its report project ends in the error box.
        desk.fillCase();
        desk.answer(missingProject, Qt::Key_Return);
        QTest::mouseClick(desk.form->print, Qt::LeftButton);

        QCOMPARE(desk.dialogs.unanswered(), QStringList());
        QCOMPARE(search.caption, QStringLiteral("Keresés"));
        QCOMPARE(search.buttons, (QStringList{"OK", "Cancel"}));
        QCOMPARE(about.caption, QStringLiteral("Névjegy"));
        QCOMPARE(about.buttons, QStringList{"OK"});
        QCOMPARE(confirm.caption, QStringLiteral("Confirm"));
        QCOMPARE(confirm.buttons, (QStringList{"&Yes", "&No"}));
        for (const Shown* box : {&notFound, &readError, &missingProject}) {
            QCOMPARE(box->caption, QStringLiteral("Tamarek"));
            QCOMPARE(box->buttons, QStringList{"OK"});
        }
    }

    // The receipt's windows keep their titles and "Cancel"; the preview's
    // toolbar and its save dialog are Hungarian, and so is Qt's file dialog.
    void receiptWindowsKeepTheirTitles() {
        Desk desk;
        QVERIFY(QFile::copy(QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav"), QStringLiteral("Project1.rav")));
        desk.fillCase();
        Shown status, preview, outputOptions, saveDialog;
        QStringList toolbar, filters;
        desk.receipt.setWindowHook([&](QDialog* d) {
            if (qobject_cast<report::StatusWindow*>(d)) {
                status = shown(*d);
                return;
            }
            preview = shown(*d);
            for (const QAction* a : d->findChild<QToolBar*>()->actions())
                if (!a->isSeparator() && !a->text().isEmpty()) toolbar << a->text() + " | " + a->toolTip();
            auto* window = static_cast<report::PreviewWindow*>(d);
            whenModalAppears(
                [&](QWidget* m) {
                    outputOptions = shown(*m);
                    QMetaObject::invokeMethod(m, "reject");
                },
                d);
            window->print();
            whenModalAppears(
                [&](QWidget* m) {
                    saveDialog = shown(*m);
                    if (auto* fd = qobject_cast<QFileDialog*>(m)) filters = fd->nameFilters();
                    QMetaObject::invokeMethod(m, "reject");
                },
                d);
            window->save();
            d->accept();
        });
        QTest::mouseClick(desk.form->print, Qt::LeftButton);

        QCOMPARE(desk.dialogs.unanswered(), QStringList());
        QCOMPARE(status.caption, QStringLiteral("Report Status"));
        QCOMPARE(status.buttons, QStringList{"Cancel"});
        QCOMPARE(preview.caption, QStringLiteral("Report Preview"));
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

    // "Output Options" is Qt's print dialog: translated throughout, its title
    // is still the desk's.
    void outputOptionsIsQtsPrintDialogInHungarian() {
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("nyugta.pdf")));
        QPrintDialog dialog(&printer);
        report::setUpOutputOptions(dialog, 2);
        Shown seen;
        whenModalAppears([&](QWidget* m) {
            seen = shown(*m);
            QMetaObject::invokeMethod(m, "reject");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(seen.caption, QStringLiteral("Output Options"));
        QVERIFY2(seen.buttons.contains(QStringLiteral("&Nyomtatás")) && seen.buttons.contains(QStringLiteral("Mégse")),
                 qPrintable(seen.buttons.join(", ")));
    }
};

QTEST_MAIN(HungarianTextsTest)
#include "hungarian_texts_test.moc"
