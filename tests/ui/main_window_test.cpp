// The main window as the clerk works it: start-up on the case file, how the
// layout follows a resize, typing a case in and saving it, finding it again,
// the failures in the error box, and the menu. The layout at its smallest
// size and the controls' fonts are in main_window_fonts_test.
#include "desk_window.h"

#include "app/program_control.h"
#include "store/case_record.h"
#include "ui/claim_box.h"
#include "ui/look.h"
#include "ui/month_calendar.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace tamarek;
using namespace tamarek::ui;
using namespace tamarek::uitest;

namespace {

// A short-string field as stored: the length byte, then the text's bytes.
QByteArray storedText(const QByteArray& rec, TextField f) {
    return rec.mid(static_cast<qsizetype>(f.offset) + 1, static_cast<unsigned char>(rec[qsizetype(f.offset)]));
}

// Fills every input of a case through the keyboard, as a clerk would.
void typeCase(TForm1& w) {
    typeText(w.Editn, QStringLiteral("Nagy Éva"));
    typeText(w.Editc, QStringLiteral("Győr, Baross út 5."));
    typeText(w.Editt, QStringLiteral("0670555666"));
    typeText(w.Editmegnev, QStringLiteral("Kenyérpirító"));
    typeText(w.Editaru, QStringLiteral("8990"));
    typeText(w.Editsku, QStringLiteral("KP-220"));
    typeText(w.Editvasido, QStringLiteral("2025. 10. 01."));
    typeText(w.hiba, QStringLiteral("Nem kapcsol be"));
    QTest::keyClick(w.hiba, Qt::Key_Return);
    typeText(w.hiba, QStringLiteral("szikrázik"));
    typeText(w.CB1, QStringLiteral("vi"));
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnEmptyDirectory();
    void startsOnThreeCasesWithoutUserName();
    void startUpFailureIsShownAndTheWindowComesUp();
    void tabOrderAndFirstFocus();
    void enlargingMovesAnchoredControls();
    void cannotShrinkBelowMinimum();
    void captionAndSaveButtonFollowTheName();
    void claimSelectorCompletesAndSelects_data();
    void claimSelectorCompletesAndSelects();
    void savedCaseLandsOnDiskAndIsFoundAgain();
    void refusedSaveWritesNothing_data();
    void refusedSaveWritesNothing();
    void newEntryStartsAgainAndCloseEnds();
    void newEntryWithCaseFileGoneStays();
    void newEntryThatCannotStartAgainStays();
    void aboutBoxIsModalAndIgnoresEsc();
    void browseMenuShowsBrowseWindowBesideMain();
};

void MainWindowTest::startsOnEmptyDirectory() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;

    QVERIFY(QFile::exists(dir.caseFilePath()));
    QCOMPARE(caseFileBytes(dir).size(), 0);
    QCOMPARE(w.editid->text(), QStringLiteral("0"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Garanciális ügyek."));
    QCOMPARE(w.SB1Panel->text(), QStringLiteral("Üdv:   Kata"));
    QCOMPARE(w.Editd->text(), kTodayText);
    QVERIFY(w.ment->isVisible());
    QVERIFY(!w.ment->isEnabled());
    for (QLineEdit* e : {w.Editn, w.Editc, w.Editt, w.Editmegnev, w.Editaru, w.Editsku, w.Editvasido})
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QCOMPARE(w.CB1->currentIndex(), -1);
    QCOMPARE(w.CB1->currentText(), QString());
    QCOMPARE(w.MonthCalendar1->grid()->selectedDate(), QDate(2010, 5, 2));
    QCOMPARE(w.MonthCalendar1->grid()->monthShown(), 5);
    QCOMPARE(w.MonthCalendar1->grid()->yearShown(), 2010);
    QCOMPARE(w.MonthCalendar1->todayLine()->text(), QStringLiteral("Ma: ") + kTodayText);
    QVERIFY(desk.browse->isHidden());
    QVERIFY(desk.about->isHidden());
    QVERIFY(desk.dialogs.unanswered().isEmpty());
}

void MainWindowTest::startsOnThreeCasesWithoutUserName() {
    WorkDir dir;
    writeCases(dir, {{.name = "A", .sorszam = 0}, {.name = "B", .sorszam = 1}, {.name = "C", .sorszam = 2}});
    const QByteArray before = caseFileBytes(dir);
    DeskWindows desk(environment(QString()));
    QCOMPARE(desk.form->editid->text(), QStringLiteral("3"));
    QCOMPARE(desk.form->SB1Panel->text(), QStringLiteral("Üdv:   "));
    QCOMPARE(caseFileBytes(dir), before);
}

void MainWindowTest::startUpFailureIsShownAndTheWindowComesUp() {
    WorkDir dir;
    // A folder in the case file's place cannot be opened as a file.
    QVERIFY(QDir().mkdir(dir.caseFilePath()));
    DeskWindows desk;
    TForm1& w = *desk.form;
    QCOMPARE(desk.dialogs.unanswered(), QStringList{QStringLiteral("Tamarek: File access denied.")});
    QVERIFY(w.isVisible());
    QCOMPARE(w.editid->text(), QString());  // failed before the serial number was proposed
    QCOMPARE(w.windowTitle(), QStringLiteral("Garanciális ügyek."));
    QCOMPARE(w.SB1Panel->text(), QStringLiteral("Üdv:   Kata"));
    QCOMPARE(w.Editd->text(), kTodayText);
    QVERIFY(!w.ment->isEnabled());
}

void MainWindowTest::tabOrderAndFirstFocus() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.Editn);

    typeText(w.Editn, QStringLiteral("X"));  // enables "Mentés", which Tab then reaches
    const QStringList expected{"Editc", "Editt",  "Editmegnev", "Editaru",        "Editsku", "Editvasido",
                               "hiba",  "ment",   "torol",      "kilep",          "print",   "keres",
                               "Editd", "editid", "CB1",        "MonthCalendar1", "Editn"};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // Inside a compound control (calendar, combo box) name the control.
        while (f && !expected.contains(f->objectName())) f = f->parentWidget();
        visited << (f ? f->objectName() : QStringLiteral("?"));
    }
    QCOMPARE(visited, expected);
}

void MainWindowTest::enlargingMovesAnchoredControls() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    w.resize(w.size() + QSize(380, 219));  // client area 1500 x 900
    QCOMPARE(w.centralWidget()->size(), QSize(1500, 900));

    const struct {
        const char* name;
        QRect rect;
    } places[] = {
        {"Editn", {152, 64, 337, 21}},    // the left column stays
        {"Bevel1", {16, 16, 537, 788}},   // and its frame stretches down
        {"kilep", {1324, 764, 118, 36}},  // the bottom-right group follows the corner
        {"print", {1321, 693, 121, 33}},
        {"keres", {1321, 637, 121, 33}},
        {"Bevel2", {1297, 613, 169, 209}},
        {"torol", {1335, 96, 113, 33}},  // top and right: follows the right edge
        {"Bevel4", {1300, 16, 169, 193}},
        {"ment", {1332, 49, 118, 33}},  // right only: its centre keeps its share of the height
        {"MonthCalendar1", {1292, 320, 177, 153}},
        {"CB1", {696, 24, 153, 21}},
        {"SB1", {0, 875, 1500, 25}},
    };
    for (const auto& p : places) QCOMPARE(control(w, p.name)->geometry(), p.rect);
}

void MainWindowTest::cannotShrinkBelowMinimum() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    w.resize(w.size() + QSize(200, 100));
    w.resize(300, 200);
    QCOMPARE(w.centralWidget()->size(), kMainClientSize);
    QCOMPARE(control(w, "kilep")->geometry(), QRect(944, 545, 118, 36));
}

void MainWindowTest::captionAndSaveButtonFollowTheName() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    typeText(w.Editn, QStringLiteral("K"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Garanciális ügyek  K"));
    QVERIFY(w.ment->isEnabled());
    QTest::keyClick(w.Editn, Qt::Key_Backspace);
    QCOMPARE(w.windowTitle(), QStringLiteral("Garanciális ügyek  "));
    QVERIFY(w.ment->isEnabled());
}

void MainWindowTest::claimSelectorCompletesAndSelects_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("selected");
    QTest::newRow("start of an item, other case") << "sz"
                                                  << "Szervizbe átvétel" << 2 << "ervizbe átvétel";
    QTest::newRow("whole item") << "Csere"
                                << "Csere" << 0 << "";
    QTest::newRow("start of no item") << "Cx"
                                      << "Cx" << -1 << "";
}

void MainWindowTest::claimSelectorCompletesAndSelects() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, index);
    QFETCH(QString, selected);
    WorkDir dir;
    DeskWindows desk;
    ClaimBox* cb = desk.form->CB1;
    typeText(cb, typed);
    QCOMPARE(cb->currentText(), shown);
    QCOMPARE(cb->currentIndex(), index);
    QCOMPARE(cb->lineEdit()->selectedText(), selected);
    // Backspace takes the completion away and does not complete again.
    if (!selected.isEmpty()) {
        QTest::keyClick(cb, Qt::Key_Backspace);
        QCOMPARE(cb->currentText(), shown.left(typed.size()));
    }
}

void MainWindowTest::savedCaseLandsOnDiskAndIsFoundAgain() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    typeCase(w);
    QCOMPARE(w.CB1->currentText(), QStringLiteral("Visszavétel"));
    QCOMPARE(w.CB1->currentIndex(), 1);

    auto saved = std::make_shared<DialogLook>();
    desk.dialogs.answerNext(pressKey(Qt::Key_Return, saved));
    QTest::mouseClick(w.ment, Qt::LeftButton);
    QCOMPARE(saved->text, QStringLiteral("Az adatok mentve."));
    QCOMPARE(saved->caption, QStringLiteral("Tamarek"));

    const QByteArray rec = caseFileBytes(dir);
    QCOMPARE(rec.size(), qsizetype(kRecordSize));
    // As Windows-1250 stores them: É = C9, ő = F5, ú = FA, á = E1.
    QCOMPARE(storedText(rec, field::name), QByteArray("Nagy \xc9va"));
    QCOMPARE(storedText(rec, field::cim), QByteArray("Gy\xf5r, Baross \xfat 5."));
    QCOMPARE(storedText(rec, field::hiba), QByteArray("Nem kapcsol be\r\nszikr\xe1zik"));
    QCOMPARE(rec.mid(qsizetype(field::fogyigeny.offset), 12), QByteArray("\x0bVisszav\xe9tel"));
    double datum = 0;
    std::memcpy(&datum, rec.constData() + field::datumOffset, sizeof datum);
    QCOMPARE(datum, double(kToday));
    QCOMPARE(qFromLittleEndian<qint32>(rec.constData() + field::sorszamOffset), 0);

    // After the save: the receipt ran on the full texts, the case's inputs
    // are empty, and the save button is gone for this run.
    QCOMPARE(desk.receipt.runs.size(), std::size_t(1));
    QCOMPARE(desk.receipt.last("name"), QStringLiteral("Nagy Éva"));
    QCOMPARE(desk.receipt.last("fogyigeny"), QStringLiteral("Visszavétel"));
    QVERIFY(w.ment->isHidden());
    QVERIFY(w.Editn->text().isEmpty());
    QVERIFY(w.hiba->toPlainText().isEmpty());
    QCOMPARE(w.Editd->text(), kTodayText);
    QCOMPARE(w.editid->text(), QStringLiteral("0"));
    QCOMPARE(w.CB1->currentText(), QStringLiteral("Visszavétel"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Garanciális ügyek  "));

    // By serial number, through "Keresés".
    auto query = std::make_shared<DialogLook>();
    desk.dialogs.answerNext(typeAndEnter(QStringLiteral("0"), query));
    QTest::mouseClick(w.keres, Qt::LeftButton);
    QCOMPARE(query->caption, QStringLiteral("Keresés"));
    QCOMPARE(w.Editn->text(), QStringLiteral("Nagy Éva"));
    QCOMPARE(w.Editc->text(), QStringLiteral("Győr, Baross út 5."));
    QCOMPARE(w.hiba->toPlainText(), QStringLiteral("Nem kapcsol be\nszikrázik"));
    QCOMPARE(w.Editvasido->text(), QStringLiteral("2025. 10. 01."));
    QCOMPARE(w.Editd->text(), kTodayText);
    QCOMPARE(w.windowTitle(), QStringLiteral("Garanciális ügyek  Nagy Éva"));
    QVERIFY(w.ment->isHidden());
    QVERIFY(!w.ment->isEnabled());

    // A name search that finds nothing empties the case's inputs and says so.
    auto notFound = std::make_shared<DialogLook>();
    desk.dialogs.answerNext(typeAndEnter(QStringLiteral("xyz")));
    desk.dialogs.answerNext(pressKey(Qt::Key_Escape, notFound));
    w.Mvkeresse1->trigger();
    QCOMPARE(notFound->text, QStringLiteral("A keresett név nem található."));
    QVERIFY(w.Editn->text().isEmpty());
    QCOMPARE(w.editid->text(), QStringLiteral("0"));

    // By part of the name, from the menu, in other letter case.
    desk.dialogs.answerNext(typeAndEnter(QStringLiteral("nagy")));
    w.Mvkeresse1->trigger();
    QCOMPARE(w.Editn->text(), QStringLiteral("Nagy Éva"));
    QCOMPARE(w.CB1->currentText(), QStringLiteral("Visszavétel"));

    // "Nyomtatás" prints what the inputs show.
    QTest::mouseClick(w.print, Qt::LeftButton);
    QCOMPARE(desk.receipt.runs.size(), std::size_t(2));
    QCOMPARE(desk.receipt.last("hiba"), QStringLiteral("Nem kapcsol be\r\nszikrázik"));
    QCOMPARE(desk.receipt.last("sorszam"), QStringLiteral("0"));
    QCOMPARE(desk.dialogs.unanswered(), QStringList());
    QCOMPARE(caseFileBytes(dir), rec);
}

// Each way a save is refused: an input left empty is answered with a notice,
// a serial number or date that does not convert with the error box. Either
// way nothing is written, no receipt runs and the case stays in the form.
void MainWindowTest::refusedSaveWritesNothing_data() {
    QTest::addColumn<QString>("input");  // the control the clerk changes after typing the case in
    QTest::addColumn<QString>("typed");  // what it then holds
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("icon");
    const QString incomplete = QStringLiteral("Minden adatot ki kell tölteni!!");
    QTest::newRow("SKU empty") << "Editsku"
                               << "" << incomplete << int(QMessageBox::NoIcon);
    QTest::newRow("fault description empty") << "hiba"
                                             << "" << incomplete << int(QMessageBox::NoIcon);
    QTest::newRow("serial number 12a") << "editid"
                                       << "12a"
                                       << "'12a' is not a valid integer value." << int(QMessageBox::Critical);
    QTest::newRow("drop-off date tegnap") << "Editd"
                                          << "tegnap"
                                          << "'tegnap' is not a valid date." << int(QMessageBox::Critical);
}

void MainWindowTest::refusedSaveWritesNothing() {
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, icon);
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    typeCase(w);
    QWidget* changed = control(w, qPrintable(input));
    QVERIFY(changed);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(changed)) {
        memo->clear();
        typeText(memo, typed);
    } else {
        auto* edit = qobject_cast<QLineEdit*>(changed);
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, typed);
    }

    auto seen = std::make_shared<DialogLook>();
    desk.dialogs.answerNext(pressKey(Qt::Key_Return, seen));
    QTest::mouseClick(w.ment, Qt::LeftButton);
    QCOMPARE(seen->caption, QStringLiteral("Tamarek"));
    QCOMPARE(seen->text, shown);
    QCOMPARE(seen->icon, icon);
    QCOMPARE(caseFileBytes(dir).size(), 0);
    QVERIFY(w.ment->isVisible());
    QCOMPARE(w.Editn->text(), QStringLiteral("Nagy Éva"));
    QCOMPARE(desk.receipt.runs.size(), std::size_t(0));
    QVERIFY(desk.dialogs.unanswered().isEmpty());
}

void MainWindowTest::newEntryStartsAgainAndCloseEnds() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    typeText(w.Editn, QStringLiteral("Kis"));
    QTest::mouseClick(w.torol, Qt::LeftButton);
    QCOMPARE(desk.app.calls, (QStringList{"startAgain", "quit"}));
    QVERIFY(w.Editn->text().isEmpty());
    QVERIFY(w.Editd->text().isEmpty());

    desk.app.calls.clear();
    QTest::mouseClick(w.kilep, Qt::LeftButton);
    w.Exit1->trigger();
    QCOMPARE(desk.app.calls, (QStringList{"quit", "quit"}));
    QVERIFY(desk.dialogs.unanswered().isEmpty());
}

void MainWindowTest::newEntryWithCaseFileGoneStays() {
    WorkDir dir;
    DeskWindows desk;
    QVERIFY(QFile::remove(dir.caseFilePath()));
    auto seen = std::make_shared<DialogLook>();
    desk.dialogs.answerNext(pressKey(Qt::Key_Return, seen));
    QTest::mouseClick(desk.form->torol, Qt::LeftButton);
    QCOMPARE(seen->text, QStringLiteral("File not found."));
    QCOMPARE(desk.app.calls, QStringList());
}

// The program moved away since it started: the real restart fails, and the
// clerk reads why in the error box of a desk that is still there.
void MainWindowTest::newEntryThatCannotStartAgainStays() {
    WorkDir dir;
    const QString moved = dir.path() + QStringLiteral("/moved-away/tamarek");
    app::ProgramControl control(moved);
    DeskWindows desk(environment(), &control);
    TForm1& w = *desk.form;
    typeText(w.Editn, QStringLiteral("Kis"));
    auto seen = std::make_shared<DialogLook>();
    desk.dialogs.answerNext(pressKey(Qt::Key_Return, seen));
    QTest::mouseClick(w.torol, Qt::LeftButton);
    QCOMPARE(seen->caption, QStringLiteral("Tamarek"));
    QCOMPARE(seen->icon, int(QMessageBox::Critical));
    QVERIFY2(seen->text.startsWith(QStringLiteral("A programot nem sikerült újra elindítani: ")),
             qPrintable(seen->text));
    // The system's own reason follows (Linux names the missing file; Windows
    // says only that the process failed to start).
#ifdef Q_OS_WIN
    QVERIFY2(seen->text.contains(QStringLiteral("failed to start")), qPrintable(seen->text));
#else
    QVERIFY2(seen->text.contains(QStringLiteral("No such file or directory")), qPrintable(seen->text));
#endif
    QVERIFY(w.isVisible());
    QVERIFY(w.Editn->text().isEmpty());
    QVERIFY(desk.dialogs.unanswered().isEmpty());

#ifndef Q_OS_WIN
    // The same control starts a program that is there and says nothing.
    QCOMPARE(app::ProgramControl(QStringLiteral("/bin/true")).startAgain(), std::nullopt);
#endif
}

void MainWindowTest::aboutBoxIsModalAndIgnoresEsc() {
    WorkDir dir;
    DeskWindows desk;
    TAboutBox& box = *desk.about;
    bool modal = false, openAfterEsc = false, openAfterEnter = true;
    QString caption;
    QSize size;
    desk.dialogs.answerNext([&](QDialog& d) {
        modal = d.isModal() && QApplication::activeModalWidget() == &d;
        caption = d.windowTitle();
        size = d.size();
        QTest::keyClick(&d, Qt::Key_Escape);
        openAfterEsc = d.isVisible();
        QTest::keyClick(&d, Qt::Key_Return);
        openAfterEnter = d.isVisible();
    });
    desk.form->Nvjegy1->trigger();
    QVERIFY(modal);
    QCOMPARE(caption, QStringLiteral("Névjegy"));
    QCOMPARE(size, kAboutClientSize);
    QVERIFY(openAfterEsc);
    QVERIFY(!openAfterEnter);
    QCOMPARE(box.ProductName->text(), QStringLiteral("Kestrelon"));
    QVERIFY(box.Comments->text().startsWith(QStringLiteral("E-Mail:")));
    QCOMPARE(box.Panel1->geometry(), QRect(8, 8, 281, 161));
    QCOMPARE(box.ProgramIcon->geometry(), QRect(8, 8, 65, 57));
    QCOMPARE(box.ProgramIcon->pixmap().size(), QSize(32, 32));
    QCOMPARE(box.OKButton->geometry(), QRect(111, 180, 75, 25));

    // Its close box closes it too.
    bool openAfterClose = true;
    desk.dialogs.answerNext([&](QDialog& d) {
        d.close();
        openAfterClose = d.isVisible();
    });
    desk.form->Nvjegy1->trigger();
    QVERIFY(!openAfterClose);
    QVERIFY(desk.dialogs.unanswered().isEmpty());
}

void MainWindowTest::browseMenuShowsBrowseWindowBesideMain() {
    WorkDir dir;
    DeskWindows desk;
    desk.form->allz1->trigger();
    QVERIFY(desk.browse->isVisible());
    QVERIFY(!desk.browse->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(desk.form->isEnabled());
    // The main window still takes the clerk's typing.
    typeText(desk.form->Editn, QStringLiteral("Z"));
    QCOMPARE(desk.form->windowTitle(), QStringLiteral("Garanciális ügyek  Z"));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
