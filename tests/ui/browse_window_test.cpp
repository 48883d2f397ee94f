// The browse window: leafing through the case file one press at a time, the
// question at the end of the list, and labels that show stored values as
// they are.
#include "desk_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::ui;
using namespace tamarek::uitest;

namespace {

std::vector<Case> threeCases() {
    return {{.name = "Antal Béla", .hiba = "Zajos", .fogyigeny = "Csere", .sorszam = 0},
            {.name = "Kiss & Fia", .hiba = "Nem indul", .fogyigeny = "Visszavétel", .sorszam = 1},
            {.name = "<b>Kovács</b>", .hiba = "Füstöl", .fogyigeny = "Szervizbe átvétel", .sorszam = 2}};
}

// Opens the browse window from the main window's menu, as the clerk does.
TForm2& openBrowse(DeskWindows& desk) {
    desk.form->allz1->trigger();
    return *desk.browse;
}

void press(TForm2& w) { QTest::mouseClick(w.Button1, Qt::LeftButton); }

// A working folder whose case file holds the three cases.
struct ThreeCasesDir : WorkDir {
    ThreeCasesDir() { writeCases(*this, threeCases()); }
};

// The desk started on the three cases, the browse window opened. A test
// names its parts: auto& [dir, desk, w] = browsing.
struct Browsing {
    ThreeCasesDir dir;
    DeskWindows desk;
    TForm2& w = openBrowse(desk);
};

}  // namespace

class BrowseWindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndStartingCaptions();
    void pressesShowRecordsInTurnAndAskAtTheEnd();
    void yesHidesAndTheNextPressStartsOver();
    void enterPressesTheButton();
    void labelsShowAmpersandAndMarkupAsStored();
    void faultLabelWrapsAtItsWidth();
    void emptyCaseFileFailsToReadAfterNo();
    void aFailureEndsInTheErrorBoxWithoutAMainWindow();
    void caseFileShortenedFromOutsideWrapsAround();
    void closingOnlyHidesAndReopeningContinues();
};

void BrowseWindowTest::windowAndStartingCaptions() {
    WorkDir dir;
    DeskWindows desk;
    TForm2& w = openBrowse(desk);
    QCOMPARE(w.windowTitle(), QStringLiteral("Tallózás"));
    QCOMPARE(w.size(), kBrowseClientSize);
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::white));
    const struct {
        QLabel* label;
        QPoint at;
        const char* caption;
    } labels[] = {{w.Label1, {40, 32}, "Név"},
                  {w.Label2, {40, 64}, "Cím"},
                  {w.Label3, {40, 96}, "Telefonszám"},
                  {w.Label6, {40, 128}, "Megnevezés"},
                  {w.Label4, {40, 160}, "Termék ára"},
                  {w.Label5, {40, 192}, "SKU"},
                  {w.Label8, {40, 240}, "Vásárlás időpontja"},
                  {w.Label9, {40, 288}, "Leadás időpontja"},
                  {w.Label11, {40, 328}, "Fogyasztói igény"},
                  {w.Label10, {40, 368}, "Sorszám"},
                  {w.Label7, {352, 24}, "Hiba leirása"}};
    for (const auto& l : labels) {
        QCOMPARE(l.label->pos(), l.at);
        QCOMPARE(l.label->text(), QString::fromUtf8(l.caption));
        QVERIFY(l.label->font().bold());
    }
    QCOMPARE(w.Label1->font().pixelSize(), 16);
    QCOMPARE(w.Label7->font().pixelSize(), 13);
    QCOMPARE(w.Button1->text(), QStringLiteral("Tovább---->>"));
    QCOMPARE(w.Button1->geometry(), QRect(64, 416, 145, 25));
    QCOMPARE(w.Button1->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(w.Button1->isDefault());
}

void BrowseWindowTest::pressesShowRecordsInTurnAndAskAtTheEnd() {
    Browsing browsing;
    auto& [dir, desk, w] = browsing;
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        press(w);
        names << w.Label1->text() + '/' + w.Label10->text() + '/' + w.Label11->text();
    }
    QCOMPARE(names,
             (QStringList{"Antal Béla/0/Csere", "Kiss & Fia/1/Visszavétel", "<b>Kovács</b>/2/Szervizbe átvétel"}));
    QCOMPARE(w.Label9->text(), kTodayText);
    QCOMPARE(w.Label2->text(), QStringLiteral("Pécs, Fő utca 1."));

    // The fourth press asks; No starts again from the first record.
    auto asked = std::make_shared<DialogLook>();
    desk.dialogs.answerNext(pressKey(Qt::Key_Escape, asked));
    press(w);
    QCOMPARE(asked->caption, QStringLiteral("Confirm"));
    QCOMPARE(asked->text, QStringLiteral("Nins több record,ki lépsz ???"));
    QCOMPARE(w.Label1->text(), QStringLiteral("Antal Béla"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.browser().position(), 1);
    QVERIFY(desk.dialogs.unanswered().isEmpty());
}

void BrowseWindowTest::yesHidesAndTheNextPressStartsOver() {
    Browsing browsing;
    auto& [dir, desk, w] = browsing;
    for (int i = 0; i < 3; ++i) press(w);
    desk.dialogs.answerNext(pressKey(Qt::Key_Return));  // Yes is the default
    press(w);
    QVERIFY(w.isHidden());
    QCOMPARE(w.Label1->text(), QStringLiteral("<b>Kovács</b>"));  // still the last shown

    openBrowse(desk);
    press(w);
    QCOMPARE(w.Label1->text(), QStringLiteral("Antal Béla"));
    QVERIFY(desk.dialogs.unanswered().isEmpty());
}

void BrowseWindowTest::enterPressesTheButton() {
    Browsing browsing;
    auto& [dir, desk, w] = browsing;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(w.Label1->text(), QStringLiteral("Antal Béla"));
    // Esc is no way out of this window.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
}

void BrowseWindowTest::labelsShowAmpersandAndMarkupAsStored() {
    Browsing browsing;
    auto& [dir, desk, w] = browsing;
    press(w);
    press(w);
    QCOMPARE(w.Label1->text(), QStringLiteral("Kiss & Fia"));
    QCOMPARE(w.Label1->textFormat(), Qt::PlainText);
    QCOMPARE(w.Label1->buddy(), nullptr);  // with a buddy "&" would mark a mnemonic
    // The label is as wide as the whole text, "&" included.
    const int full = QFontMetrics(w.Label1->font()).horizontalAdvance(QStringLiteral("Kiss & Fia"));
    QVERIFY(w.Label1->width() >= full);
    press(w);
    const int markup = QFontMetrics(w.Label1->font()).horizontalAdvance(QStringLiteral("<b>Kovács</b>"));
    QVERIFY(w.Label1->width() >= markup);
}

void BrowseWindowTest::faultLabelWrapsAtItsWidth() {
    WorkDir dir;
    writeCases(dir, {{.name = "A", .hiba = "Nem kapcsol be, a kijelző sötét marad"}, {.name = "B", .hiba = "a\r\nb"}});
    DeskWindows desk;
    TForm2& w = openBrowse(desk);
    const QFontMetrics fm(w.Label7->font());
    QVERIFY(w.Label7->wordWrap());
    press(w);
    // Wrapped at 86 pixels: several lines, none wider than the longest word.
    QVERIFY(w.Label7->height() >= 3 * fm.height());
    QVERIFY(w.Label7->width() <= qMax(86, fm.horizontalAdvance(QStringLiteral("kapcsol"))));
    press(w);
    // Stored line breaks break lines; the label shrinks to the text.
    QCOMPARE(w.Label7->text(), QStringLiteral("a\nb"));
    QVERIFY(w.Label7->height() >= 2 * fm.height() && w.Label7->height() < 3 * fm.height());
    QVERIFY(w.Label7->width() < 30);
}

void BrowseWindowTest::emptyCaseFileFailsToReadAfterNo() {
    WorkDir dir;
    DeskWindows desk;
    TForm2& w = openBrowse(desk);
    auto asked = std::make_shared<DialogLook>();
    auto failed = std::make_shared<DialogLook>();
    desk.dialogs.answerNext(pressKey(Qt::Key_Escape, asked));
    desk.dialogs.answerNext(pressKey(Qt::Key_Return, failed));
    press(w);
    QCOMPARE(asked->text, QStringLiteral("Nins több record,ki lépsz ???"));
    QCOMPARE(failed->text, QStringLiteral("Read beyond end of file."));
    QCOMPARE(failed->icon, int(QMessageBox::Critical));
    QCOMPARE(w.browser().position(), 0);
    QCOMPARE(w.Label1->text(), QStringLiteral("Név"));
    QVERIFY(w.isVisible());
    QVERIFY(desk.dialogs.unanswered().isEmpty());
}

// The browse window shows its own failures: it needs the dialogs and the
// case file, and no main window.
void BrowseWindowTest::aFailureEndsInTheErrorBoxWithoutAMainWindow() {
    WorkDir dir;
    ModalDialogs dialogs;
    dialogs.expectAnswers();
    CaseStore store;
    store.file.bind(kCaseFileName);  // as the main window's start-up would have; no file is there
    TForm2 w(dialogs, store, kHungarianDates);
    w.showWindow();
    auto failed = std::make_shared<DialogLook>();
    dialogs.answerNext(pressKey(Qt::Key_Return, failed));
    press(w);
    QCOMPARE(failed->caption, QStringLiteral("Tamarek"));
    QCOMPARE(failed->text, QStringLiteral("File not found."));
    QCOMPARE(failed->icon, int(QMessageBox::Critical));
    QCOMPARE(w.browser().position(), 0);
    QVERIFY(dialogs.unanswered().isEmpty());
}

void BrowseWindowTest::caseFileShortenedFromOutsideWrapsAround() {
    Browsing browsing;
    auto& [dir, desk, w] = browsing;
    for (int i = 0; i < 3; ++i) press(w);
    // Another program leaves only the first case.
    QVERIFY(QFile::resize(dir.caseFilePath(), qint64(kRecordSize)));
    desk.dialogs.answerNext(pressKey(Qt::Key_Escape));
    press(w);
    QCOMPARE(w.Label1->text(), QStringLiteral("Antal Béla"));
    QCOMPARE(w.browser().position(), 1);
    QVERIFY(desk.dialogs.unanswered().isEmpty());
}

void BrowseWindowTest::closingOnlyHidesAndReopeningContinues() {
    Browsing browsing;
    auto& [dir, desk, w] = browsing;
    press(w);
    press(w);
    QVERIFY(w.close());
    QVERIFY(w.isHidden());
    QVERIFY(desk.form->isVisible());

    openBrowse(desk);
    QCOMPARE(w.Label1->text(), QStringLiteral("Kiss & Fia"));
    press(w);
    QCOMPARE(w.Label1->text(), QStringLiteral("<b>Kovács</b>"));
}

QTEST_MAIN(BrowseWindowTest)
#include "browse_window_test.moc"
