// The board as a clerk sees it, offscreen: the table's rows and marks, the
// filters and the search, each step's dialog and the entry it writes, and
// a case saved at the desk showing up by itself. The window's size on the
// screen is in board_screen_test, the table's export in board_export_test.
#include "board_fixture.h"

#include "board/board_text.h"
#include "board/case_pane.h"
#include "board/journal_trouble.h"
#include "board/step_dialog.h"
#include "caselife/journal.h"
#include "store/case_file.h"
#include "store/errors.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace tamarek;
using namespace tamarek::board;
using namespace tamarek::board::testing;
using caselife::EntryKind;

namespace {

QString cell(CaseTable& t, int row, Column c, int role = Qt::DisplayRole) {
    return t.data(t.index(row, static_cast<int>(c)), role).toString();
}

QStringList serials(CaseTable& t) {
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) out << cell(t, r, Column::Serial);
    return out;
}

void chooseFilter(BoardWindow& w, BoardFilter f) {
    w.filterBox()->setCurrentIndex(w.filterBox()->findData(static_cast<int>(f)));
}

// Runs `act` on the step dialog as soon as it is up (looked for every few
// milliseconds, so that it does not matter when the dialog's loop starts),
// and closes it if `act` left it open.
void whenDialogUp(const std::function<void(StepDialog&)>& act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        auto* dialog = qobject_cast<StepDialog*>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 400) return;
        poll->stop();
        poll->deleteLater();
        if (!dialog) return;
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    poll->start();
}

// Runs `fill` on the step dialog once it is up, then `finish` (Enter by
// default); returns what the pane's step returned.
bool runDialog(CasePane& pane, EntryKind kind, const std::function<void(StepDialog&)>& fill,
               const std::function<void(StepDialog&)>& finish = {}) {
    bool seen = false;
    whenDialogUp([&](StepDialog& dialog) {
        seen = true;
        fill(dialog);
        if (finish)
            finish(dialog);
        else
            QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Return);
    });
    const bool written = pane.runStep(kind);
    if (!seen) qWarning("the step's dialog did not come up");
    return written;
}

void type(StepDialog& d, const char* field, const QString& text) {
    if (auto* box = d.findChild<TextBox*>(QLatin1String(field))) {
        box->setFocus();
        box->setText(text);
        return;
    }
    auto* edit = d.findChild<QLineEdit*>(QLatin1String(field));
    QVERIFY(edit);
    edit->setFocus();
    edit->setText(text);
}

void pick(StepDialog& d, const char* field, int data) {
    auto* box = d.findChild<QComboBox*>(QLatin1String(field));
    QVERIFY(box);
    box->setCurrentIndex(box->findData(data));
}

// Saves a case the way the desk always does: appended under its lock.
void saveAtDesk(const BoardFolder& folder, const CaseFields& c) {
    CaseFile desk;
    desk.bind(folder.caseFile());
    desk.open();
    TCaseRecord buffer;
    desk.append(buffer, [&](TCaseRecord& r) { r = tamarek::testing::caseRecord(c); });
    desk.close();
}

}  // namespace

class BoardWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rowsAreNewestFirstWithStatesDeadlinesAndMarks();
    void eachFilterShowsItsCases_data();
    void eachFilterShowsItsCases();
    void searchMatchesSerialNamePhoneAndSku_data();
    void searchMatchesSerialNamePhoneAndSku();
    void typingQuicklySearchesOnceItPauses();
    void typingOnShowsWhatAFreshSearchShows_data();
    void typingOnShowsWhatAFreshSearchShows();
    void aLongerTextIsShownAtOnce();
    void typingOnAfterADeskSaveOrAStep();
    void paneShowsFieldsDeadlinesAndHistory();
    void eachStepsDialogWritesItsEntry_data();
    void eachStepsDialogWritesItsEntry();
    void aCloseThatDiffersFromTheClaimNeedsAReason();
    void stepsTheStateDoesNotAllowAreDisabledWithTheReason();
    void aCaseSavedAtTheDeskAndAnEntryFromAnotherBoardShowByThemselves();
    void stepsRunFromTheKeyboard();
    void aJournalOfAnotherCaseFileIsRefusedInWords();
    void aDamagedJournalIsSaidInOneLineAndTheRestShows();
    void aChangeReadsOnlyWhatWasAddedIntoRows();
    void aMissingEmptiedOrDamagedJournalOrFolderIsSaidAndStopsTheSteps_data();
    void aMissingEmptiedOrDamagedJournalOrFolderIsSaidAndStopsTheSteps();
    void aJournalGoneWhileTheDialogIsOpenIsNotMadeAnew();
    void theCloseSaysAReplacementIsDueAndWhy();
    void theAltKeyOfADisabledStepSaysWhy();
    void aProblemInTheDialogIsWholeAndErrorsAreHungarian();
    void notesTakeSeveralLinesAndServicesAreOffered();
    void aClickOnAHeaderSortsByItAndTheLateOnesOpenMostOverdueFirst();
    void filtersByClaimServiceClerkAndDates_data();
    void filtersByClaimServiceClerkAndDates();

private:
    QTemporaryDir config_;
};

void BoardWindowTest::initTestCase() { QVERIFY(startsAsTheBoard(config_)); }

void BoardWindowTest::rowsAreNewestFirstWithStatesDeadlinesAndMarks() {
    BoardFolder folder;
    auto w = folder.window();
    CaseTable& t = w->table();
    chooseFilter(*w, BoardFilter::All);
    QCOMPARE(serials(t), (QStringList{"105", "104", "103", "102", "101"}));
    // Row 4 is the overdue case, row 3 the one due today.
    QCOMPARE(cell(t, 4, Column::Name), QStringLiteral("Kovács Dani"));
    QCOMPARE(cell(t, 4, Column::Date), QStringLiteral("2026.11.20."));
    QCOMPARE(cell(t, 4, Column::Phone), QStringLiteral("06 20 1111111"));
    QCOMPARE(cell(t, 4, Column::Product), QStringLiteral("Vasaló"));
    QCOMPARE(cell(t, 4, Column::Claim), QStringLiteral("Visszavétel"));
    QCOMPARE(cell(t, 4, Column::State), QStringLiteral("Nyitott"));
    QCOMPARE(cell(t, 4, Column::NextDeadline), QStringLiteral("2026.11.27."));
    QCOMPARE(cell(t, 4, Column::DaysLeft), QStringLiteral("LEJÁRT (25 napja)"));
    QCOMPARE(cell(t, 3, Column::NextDeadline), QStringLiteral("2026.12.22."));
    QCOMPARE(cell(t, 3, Column::DaysLeft), QStringLiteral("MA ESEDÉKES"));
    // At the service today: five working days, over the moved rest day of
    // 24 December and Christmas.
    QCOMPARE(cell(t, 2, Column::State), QStringLiteral("Szervizben"));
    QCOMPARE(cell(t, 2, Column::NextDeadline), QStringLiteral("2026.12.31."));
    QCOMPARE(cell(t, 2, Column::DaysLeft), QStringLiteral("9 nap"));
    QCOMPARE(cell(t, 1, Column::State), QStringLiteral("Átvehető"));
    QCOMPARE(cell(t, 0, Column::State), QStringLiteral("Lezárva – kijavítva"));
    QCOMPARE(cell(t, 0, Column::DaysLeft), QString());

    // Colour and word go together, and only on those two rows.
    const QColor overdue = t.data(t.index(4, 0), Qt::BackgroundRole).value<QColor>();
    const QColor dueToday = t.data(t.index(3, 8), Qt::BackgroundRole).value<QColor>();
    QVERIFY(overdue.isValid() && dueToday.isValid() && overdue != dueToday);
    for (int r = 0; r < 3; ++r) {
        QVERIFY(!t.data(t.index(r, 0), Qt::BackgroundRole).isValid());
        QVERIFY(!cell(t, r, Column::DaysLeft).contains(QStringLiteral("LEJÁRT")));
        QVERIFY(!cell(t, r, Column::DaysLeft).contains(QStringLiteral("MA ESEDÉKES")));
    }
    QCOMPARE(w->countsLabel()->text(),
             QStringLiteral("Összesen 5 ügy · nyitott: 4 · lejárt: 1 · ma esedékes: 1 · szervizben: 1 · átvehető: 1 · "
                            "lezárt: 1 · a táblában: 5"));
}

void BoardWindowTest::eachFilterShowsItsCases_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("open") << int(BoardFilter::Open) << QStringList{"104", "103", "102", "101"};
    QTest::newRow("overdue") << int(BoardFilter::Overdue) << QStringList{"101"};
    QTest::newRow("due today") << int(BoardFilter::DueToday) << QStringList{"102"};
    QTest::newRow("at the service") << int(BoardFilter::AtService) << QStringList{"103"};
    QTest::newRow("ready to collect") << int(BoardFilter::ReadyToCollect) << QStringList{"104"};
    QTest::newRow("closed") << int(BoardFilter::Closed) << QStringList{"105"};
    QTest::newRow("all") << int(BoardFilter::All) << QStringList{"105", "104", "103", "102", "101"};
}

void BoardWindowTest::eachFilterShowsItsCases() {
    QFETCH(int, filter);
    QFETCH(QStringList, serials);
    BoardFolder folder;
    auto w = folder.window();
    // The board opens on the open cases.
    QCOMPARE(w->filterBox()->currentText(), QStringLiteral("Nyitott"));
    chooseFilter(*w, static_cast<BoardFilter>(filter));
    QCOMPARE(::serials(w->table()), serials);
    QVERIFY(w->countsLabel()->text().endsWith(QStringLiteral("a táblában: %1").arg(serials.size())));
}

void BoardWindowTest::searchMatchesSerialNamePhoneAndSku_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("serial") << "103" << int(BoardFilter::All) << QStringList{"103"};
    QTest::newRow("serial is whole") << "0103" << int(BoardFilter::All) << QStringList{};
    QTest::newRow("part of a name, any case") << "szab" << int(BoardFilter::All) << QStringList{"103"};
    QTest::newRow("accents and case folded") << "nagy eva" << int(BoardFilter::All) << QStringList{"102"};
    QTest::newRow("capitals with accents") << "KOVÁCS" << int(BoardFilter::All) << QStringList{"101"};
    QTest::newRow("an accent typed where there is none") << "tóth ánna" << int(BoardFilter::All) << QStringList{"104"};
    QTest::newRow("spaces at either end") << "  szabó  " << int(BoardFilter::All) << QStringList{"103"};
    QTest::newRow("phone digits, written otherwise") << "333-44" << int(BoardFilter::All) << QStringList{"103"};
    QTest::newRow("phone digits across the dashes") << "704445" << int(BoardFilter::All) << QStringList{"104"};
    QTest::newRow("SKU, part and any case") << "mix-2" << int(BoardFilter::All) << QStringList{"102"};
    QTest::newRow("the product") << "hutoszekreny" << int(BoardFilter::All) << QStringList{"104"};
    QTest::newRow("the address") << "pecs" << int(BoardFilter::All) << QStringList{"105", "104", "103", "102", "101"};
    QTest::newRow("search within the filter") << "kiss" << int(BoardFilter::Open) << QStringList{};
    QTest::newRow("closed found under all") << "kiss" << int(BoardFilter::All) << QStringList{"105"};
    QTest::newRow("blank is every case") << "  " << int(BoardFilter::All)
                                         << QStringList{"105", "104", "103", "102", "101"};
}

void BoardWindowTest::searchMatchesSerialNamePhoneAndSku() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QStringList, serials);
    BoardFolder folder;
    auto w = folder.window();
    chooseFilter(*w, static_cast<BoardFilter>(filter));
    w->selectCase(kDueToday);
    w->searchField()->setText(typed);
    // The search runs once the typing pauses.
    QTRY_COMPARE(::serials(w->table()), serials);
    QLabel* shown = w->pane().findChild<QLabel*>("field_sorszam");
    if (!serials.isEmpty()) {
        // The first match is shown in the pane.
        QTRY_COMPARE(shown->text(), serials.front());
        return;
    }
    // Nothing found: the pane is empty and no step can be taken.
    QTRY_COMPARE(shown->text(), QString());
    QVERIFY(!w->pane().shownCase());
    for (const EntryKind k : kSteps) QVERIFY(!w->pane().stepButton(k)->isEnabled());
    QVERIFY(!w->pane().recordButton()->isEnabled());
}

void BoardWindowTest::typingQuicklySearchesOnceItPauses() {
    BoardFolder folder;
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    int resets = 0;
    connect(&w->table(), &QAbstractItemModel::modelReset, this, [&] { ++resets; });
    QTest::keyClicks(w->searchField(), "kovacs");
    QCOMPARE(resets, 0);
    QTRY_COMPARE(::serials(w->table()), QStringList{"101"});
    QCOMPARE(resets, 1);
}

// Whatever was typed and shown before, the table ends with what a board
// opened on the last text shows: a longer text looks only at the cases
// shown, a shorter one reads the file again, and a serial is found
// wherever its case is.
void BoardWindowTest::typingOnShowsWhatAFreshSearchShows_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("letters added") << QStringList{"k", "ko", "kov", "kovács"} << QStringList{"101"};
    QTest::newRow("letters taken away") << QStringList{"kovács", "kov", "k"} << QStringList{};
    QTest::newRow("one changed") << QStringList{"szab", "szaz"} << QStringList{};
    QTest::newRow("a serial among phone digits") << QStringList{"333", "3334"} << QStringList{"3334", "103"};
    QTest::newRow("a phone from three digits on") << QStringList{"11", "111"} << QStringList{"101"};
    QTest::newRow("a serial after a text") << QStringList{"x", "x3334"} << QStringList{};
    QTest::newRow("spaces typed on") << QStringList{"nagy", "nagy ", "nagy e"} << QStringList{"102"};
}

void BoardWindowTest::typingOnShowsWhatAFreshSearchShows() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, serials);
    BoardFolder folder;
    CaseFields other = fixtureCases()[kDueToday];
    other.name = QStringLiteral("Fekete Zoltán");
    other.telsz = QStringLiteral("06 1 9999999");
    other.sorszam = 3334;
    saveAtDesk(folder, other);
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    for (const QString& t : typed) {
        w->searchField()->setText(t);
        QTRY_COMPARE(w->table().search(), t.trimmed());
    }
    auto fresh = folder.window();
    chooseFilter(*fresh, BoardFilter::All);
    fresh->searchField()->setText(typed.back());
    QTRY_COMPARE(fresh->table().search(), typed.back().trimmed());
    QCOMPARE(::serials(w->table()), ::serials(fresh->table()));
    if (!serials.isEmpty()) QCOMPARE(::serials(w->table()), serials);
}

void BoardWindowTest::aLongerTextIsShownAtOnce() {
    BoardFolder folder;
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    w->searchField()->setText(QStringLiteral("a"));
    QTRY_COMPARE(w->table().search(), QStringLiteral("a"));
    // No pause waited for: the key is answered before the field returns.
    w->searchField()->setText(QStringLiteral("ann"));
    QCOMPARE(::serials(w->table()), QStringList{"104"});
    QTRY_COMPARE(w->pane().findChild<QLabel*>("field_sorszam")->text(), QStringLiteral("104"));
    // One taken away reads the file again, after the pause.
    w->searchField()->setText(QStringLiteral("a"));
    QCOMPARE(::serials(w->table()), QStringList{"104"});
    QTRY_VERIFY(::serials(w->table()).size() > 1);
}

// A case saved at a desk and a step taken while a search is shown: the
// keys typed after them see both.
void BoardWindowTest::typingOnAfterADeskSaveOrAStep() {
    BoardFolder folder;
    auto w = folder.window();
    w->searchField()->setText(QStringLiteral("k"));
    QTRY_COMPARE(w->table().search(), QStringLiteral("k"));
    QVERIFY(::serials(w->table()).contains(QStringLiteral("101")));
    CaseFields saved = fixtureCases()[kDueToday];
    saved.name = QStringLiteral("Kovács Ilona");
    saved.sorszam = 106;
    saveAtDesk(folder, saved);
    // The first key may come before the board has seen the save.
    w->searchField()->setText(QStringLiteral("ko"));
    folder.add(kOverdue, caselife::NewEntry::closed(caselife::Settlement::Refunded));
    QTRY_COMPARE(::serials(w->table()), QStringList{"106"});
    w->searchField()->setText(QStringLiteral("kov"));
    QCOMPARE(::serials(w->table()), QStringList{"106"});
    w->searchField()->setText(QStringLiteral("kovács i"));
    QCOMPARE(::serials(w->table()), QStringList{"106"});
}

void BoardWindowTest::paneShowsFieldsDeadlinesAndHistory() {
    BoardFolder folder;
    auto w = folder.window();
    w->selectCase(kReady);
    CasePane& pane = w->pane();
    const CaseFields c = fixtureCases()[kReady];
    const std::pair<const char*, QString> shown[] = {
        {"field_sorszam", "104"},
        {"field_datum", "2026.12.21."},
        {"field_name", c.name},
        {"field_cim", c.cim},
        {"field_telsz", c.telsz},
        {"field_megn", c.megn},
        {"field_sku", c.sku},
        {"field_ar", c.ar},
        {"field_vasarlasido", c.vasarlasido},
        {"field_fogyigeny", c.fogyigeny},
        {"field_hiba", c.hiba},
    };
    for (const auto& [name, text] : shown) {
        auto* label = pane.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), text);
    }
    // A deadline a block: what and its day, then its rule and where it stands.
    const auto deadline = [&](int i) {
        auto* label = pane.findChild<QLabel*>(QStringLiteral("deadline%1").arg(i));
        return label ? label->text() : QString();
    };
    QCOMPARE(deadline(0),
             QStringLiteral("Válasz az ügyfélnek: 2026.12.30.\n5 munkanap a bejelentéstől – teljesítve 2026.12.22."));
    QVERIFY(deadline(1).startsWith(QStringLiteral("Javítás vagy csere: 2027.01.05.\n15 nap a bejelentéstől – ")));
    // Bought 2026.10.13 and claimed in December: no quick replacement; the
    // day is the last of the right, three working days after the purchase.
    QCOMPARE(deadline(2), QStringLiteral("Csere 3 munkanapon belüli hibánál: 2026.10.16.\n"
                                         "a vásárlástól 3 munkanapon belül bejelentett hiba – nem"));
    QVERIFY(deadline(3).startsWith(
        QStringLiteral("Kötelező jótállás vége: 2027.10.13.\n1 év a vásárlástól, a vételár szerint – ")));
    // The record is kept three years from the drop-off, as the line says.
    QCOMPARE(deadline(4), QStringLiteral("Iratmegőrzés: 2029.12.21.\n3 év az átvételtől"));
    QCOMPARE(deadline(5), QString());
    // Every line is whole in the pane, at the board's narrowest pane.
    w->resize(1024, 740);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    for (int i = 0; i < 5; ++i) {
        auto* label = pane.findChild<QLabel*>(QStringLiteral("deadline%1").arg(i));
        QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(label->mapTo(&pane, QPoint(label->width(), 0)).x() <= pane.width());
    }

    auto* history = pane.findChild<QTreeWidget*>("history");
    QCOMPARE(history->topLevelItemCount(), 3);
    QCOMPARE(history->topLevelItem(0)->text(3), QStringLiteral("Szervizbe küldve"));
    QCOMPARE(history->topLevelItem(0)->text(4), QStringLiteral("Szerviz: Hűtő Kft."));
    QCOMPARE(history->topLevelItem(2)->text(2), QStringLiteral("Kiss Anna"));
    QCOMPARE(history->topLevelItem(2)->text(4), QStringLiteral("SMS-ben: Átvehető"));
}

void BoardWindowTest::eachStepsDialogWritesItsEntry_data() {
    using Fill = std::function<void(StepDialog&)>;
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("state");
    QTest::newRow("to the service") << int(kDueToday) << int(EntryKind::SentToService) << Fill([](StepDialog& d) {
        type(d, "service", QStringLiteral("Elektro Szerviz"));
        type(d, "reference", QStringLiteral("M-1234"));
    }) << 0 << "Elektro Szerviz"
                                    << "M-1234"
                                    << "Szervizben";
    QTest::newRow("back from the service")
        << int(kAtService) << int(EntryKind::BackFromService)
        << Fill([](StepDialog& d) { type(d, "note", QStringLiteral("Kész")); }) << 0 << "Kész"
        << ""
        << "Átvehető";
    QTest::newRow("customer told") << int(kOverdue) << int(EntryKind::CustomerTold) << Fill([](StepDialog& d) {
        pick(d, "how", int(caselife::ToldBy::Letter));
        type(d, "what", QStringLiteral("A pénzt visszafizetjük"));
    }) << int(caselife::ToldBy::Letter)
                                   << "A pénzt visszafizetjük"
                                   << ""
                                   << "Nyitott";
    QTest::newRow("close as claimed needs no reason")
        << int(kOverdue) << int(EntryKind::Closed) << Fill([](StepDialog&) {}) << int(caselife::Settlement::Refunded)
        << ""
        << ""
        << "Lezárva – vételár visszafizetve";
    QTest::newRow("rejection with its reason") << int(kDueToday) << int(EntryKind::Closed) << Fill([](StepDialog& d) {
        pick(d, "settlement", int(caselife::Settlement::Rejected));
        type(d, "reason", QStringLiteral("Ütéstől tört"));
    }) << int(caselife::Settlement::Rejected) << "Ütéstől tört"
                                               << ""
                                               << "Lezárva – elutasítva";
    QTest::newRow("note") << int(kClosed) << int(EntryKind::Note)
                          << Fill([](StepDialog& d) { type(d, "note", QStringLiteral("Hívjon vissza")); }) << 0
                          << "Hívjon vissza"
                          << ""
                          << "Lezárva – kijavítva";
    // The close of the closed case is its only entry: the correction voids
    // it (entry 4 of the journal) and the case is open again.
    QTest::newRow("correction") << int(kClosed) << int(EntryKind::Correction)
                                << Fill([](StepDialog& d) { type(d, "why", QStringLiteral("Rossz ügy")); }) << 0
                                << "Rossz ügy"
                                << ""
                                << "Nyitott";
}

void BoardWindowTest::eachStepsDialogWritesItsEntry() {
    using Fill = std::function<void(StepDialog&)>;
    QFETCH(int, position);
    QFETCH(int, kind);
    QFETCH(Fill, fill);
    QFETCH(int, detail);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, state);
    BoardFolder folder;
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    w->selectCase(position);
    const std::size_t before = folder.entries().size();
    QVERIFY(runDialog(w->pane(), static_cast<EntryKind>(kind), fill));
    const auto entries = folder.entries();
    QCOMPARE(entries.size(), before + 1);
    const auto& e = entries.back();
    QCOMPARE(e.position, std::int64_t(position));
    QCOMPARE(int(e.kind), kind);
    QCOMPARE(int(e.detail), detail);
    QCOMPARE(e.first, first);
    QCOMPARE(e.second, second);
    if (static_cast<EntryKind>(kind) == EntryKind::Correction) QCOMPARE(e.voids, 4u);
    // The table and the pane show the step at once.
    QCOMPARE(cell(w->table(), *w->table().rowOf(position), Column::State), state);
    auto* history = w->pane().findChild<QTreeWidget*>("history");
    // The entry's number in the journal, as the command line, --voids and
    // check give it.
    QCOMPARE(history->topLevelItem(history->topLevelItemCount() - 1)->text(0), QString::number(entries.size() - 1));
}

void BoardWindowTest::aCloseThatDiffersFromTheClaimNeedsAReason() {
    BoardFolder folder;
    auto w = folder.window();
    w->selectCase(kOverdue);  // claimed a refund
    const std::size_t before = folder.entries().size();
    QString shown, hint;
    bool stayedOpen = false;
    const bool written = runDialog(
        w->pane(), EntryKind::Closed, [](StepDialog& d) { pick(d, "settlement", int(caselife::Settlement::Repaired)); },
        [&](StepDialog& d) {
            hint = d.findChild<QLabel*>("reasonHint")->text();
            QTest::keyClick(&d, Qt::Key_Return);
            stayedOpen = d.isVisible();
            shown = d.findChild<QLabel*>("problem")->text();
            QTest::keyClick(&d, Qt::Key_Escape);
        });
    QVERIFY(!written);
    QVERIFY(stayedOpen);
    QCOMPARE(shown, QStringLiteral("A rendezés eltér attól, amit az ügyfél kért: adja meg az indoklást."));
    QVERIFY(hint.startsWith(QStringLiteral("Az indoklás kötelező")));
    QCOMPARE(folder.entries().size(), before);

    // A rejection without a reason is refused too, in its own words.
    runDialog(
        w->pane(), EntryKind::Closed, [](StepDialog& d) { pick(d, "settlement", int(caselife::Settlement::Rejected)); },
        [&](StepDialog& d) {
            QTest::keyClick(&d, Qt::Key_Return);
            shown = d.findChild<QLabel*>("problem")->text();
        });
    QCOMPARE(shown, QStringLiteral("Az elutasításhoz indoklás kell."));
    QCOMPARE(folder.entries().size(), before);
}

void BoardWindowTest::stepsTheStateDoesNotAllowAreDisabledWithTheReason() {
    BoardFolder folder;
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    CasePane& pane = w->pane();
    const QString closed = QStringLiteral(
        "Az ügy le van zárva. A lezárást a bejegyzés helyesbítésével lehet visszavonni.");
    struct Expect {
        Case position;
        EntryKind kind;
        QString refusal;  // empty: the step is open
    };
    const Expect expected[] = {
        {kClosed, EntryKind::SentToService, closed},
        {kClosed, EntryKind::BackFromService, closed},
        {kClosed, EntryKind::CustomerTold, closed},
        {kClosed, EntryKind::Closed, closed},
        {kClosed, EntryKind::Note, {}},
        {kClosed, EntryKind::Correction, {}},
        {kAtService, EntryKind::SentToService, QStringLiteral("A termék már a szervizben van.")},
        {kAtService, EntryKind::BackFromService, {}},
        {kOverdue, EntryKind::BackFromService, QStringLiteral("A termék nincs a szervizben.")},
        {kOverdue, EntryKind::Correction, QStringLiteral("Az ügynek nincs helyesbíthető bejegyzése.")},
        {kOverdue, EntryKind::Closed, {}},
    };
    for (const Expect& e : expected) {
        w->selectCase(e.position);
        QPushButton* b = pane.stepButton(e.kind);
        QCOMPARE(b->isEnabled(), e.refusal.isEmpty());
        if (!e.refusal.isEmpty()) QCOMPARE(b->toolTip(), e.refusal);
    }
    // A disabled step writes nothing even when asked for.
    w->selectCase(kClosed);
    const std::size_t before = folder.entries().size();
    QVERIFY(!pane.runStep(EntryKind::Closed));
    QCOMPARE(folder.entries().size(), before);
}

void BoardWindowTest::aCaseSavedAtTheDeskAndAnEntryFromAnotherBoardShowByThemselves() {
    BoardFolder folder;
    auto w = folder.window();
    w->show();
    QCOMPARE(w->table().rowCount(), 4);
    CaseFields c;
    c.name = QStringLiteral("Új Ügyfél");
    c.sorszam = 106;
    saveAtDesk(folder, c);
    QTRY_COMPARE_WITH_TIMEOUT(w->table().rowCount(), 5, 60000);
    QCOMPARE(cell(w->table(), 0, Column::Name), QStringLiteral("Új Ügyfél"));

    // Another board sends the due-today case to the service.
    folder.add(kDueToday, caselife::NewEntry::sentToService(QStringLiteral("Másik pult"), QString()));
    const int row = *w->table().rowOf(kDueToday);
    QTRY_COMPARE_WITH_TIMEOUT(cell(w->table(), row, Column::State), QStringLiteral("Szervizben"), 60000);
}

void BoardWindowTest::stepsRunFromTheKeyboard() {
    BoardFolder folder;
    auto w = folder.window();
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->selectCase(kOverdue);
    CasePane& pane = w->pane();

    // Each button has an Alt key of its own.
    QSet<QString> keys;
    for (const EntryKind k : kSteps) keys.insert(pane.stepButton(k)->shortcut().toString());
    keys.insert(pane.recordButton()->shortcut().toString());
    QCOMPARE(keys.size(), int(kSteps.size()) + 1);
    QVERIFY(!keys.contains(QString()));

    // Tab goes from the table to the steps the case allows, in their order:
    // "Vissza a szervizből" is disabled and skipped.
    w->view()->setFocus();
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    const auto name = [&](EntryKind k) { return pane.stepButton(k)->objectName(); };
    QCOMPARE(order, (QStringList{name(EntryKind::SentToService), name(EntryKind::CustomerTold), name(EntryKind::Closed),
                                 name(EntryKind::Note)}));

    // Space on the note opens its dialog with the note's field focused;
    // what is typed goes there and Enter writes it.
    const std::size_t before = folder.entries().size();
    bool focused = false;
    whenDialogUp([&](StepDialog& dialog) {
        focused = dialog.focusWidget() == dialog.findChild<TextBox*>("note");
        QTest::keyClicks(dialog.focusWidget(), "Visszahivast kert");
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(focused);
    QCOMPARE(folder.entries().size(), before + 1);
    QCOMPARE(folder.entries().back().first, QStringLiteral("Visszahivast kert"));

    // In the service's dialog the name comes first, Tab goes to the
    // reference, and Esc leaves without writing.
    QStringList fields;
    whenDialogUp([&](StepDialog& dialog) {
        fields << dialog.focusWidget()->objectName();
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        fields << dialog.focusWidget()->objectName();
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    });
    pane.stepButton(EntryKind::SentToService)->setFocus();
    QTest::keyClick(pane.stepButton(EntryKind::SentToService), Qt::Key_Space);
    QCOMPARE(fields, (QStringList{"services", "reference"}));
    QCOMPARE(folder.entries().size(), before + 1);
}

void BoardWindowTest::aJournalOfAnotherCaseFileIsRefusedInWords() {
    BoardFolder folder;
    // Another shop's case file put in its place: the journal is not its.
    CaseFields other;
    other.name = QStringLiteral("Más Üzlet");
    QVERIFY(tamarek::testing::writeCaseFile(pathText(folder.caseFile()), {tamarek::testing::caseRecord(other)}));
    auto w = folder.window();
    QVERIFY(w->problemLabel()->isVisibleTo(w.get()));
    QVERIFY(w->problemLabel()->text().startsWith(QStringLiteral(
        "Az ügyek naplója (garanciális_ügyek.naplo) nem használható, ezért az ügyek állapota nem ismert")));
    // The journal's own words follow, in Hungarian too.
    QVERIFY2(w->problemLabel()->text().contains(QStringLiteral("egy másik ügyfájlhoz tartozik")),
             qPrintable(w->problemLabel()->text()));
    // The case is shown, its state unknown, and no step is taken.
    QCOMPARE(w->table().rowCount(), 1);
    QCOMPARE(cell(w->table(), 0, Column::State), QStringLiteral("ismeretlen"));
    w->selectCase(0);
    QVERIFY(!w->pane().stepButton(EntryKind::Note)->isEnabled());
    QVERIFY(w->pane().whyText().contains(QStringLiteral("lépés nem rögzíthető")));
}

void BoardWindowTest::aChangeReadsOnlyWhatWasAddedIntoRows() {
    BoardFolder folder;
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    int resets = 0;
    QList<int> inserted;
    connect(&w->table(), &QAbstractItemModel::modelReset, this, [&] { ++resets; });
    connect(&w->table(), &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int last) { inserted << first << last; });
    // Two cases saved at the desk come in as two rows at the top.
    for (int i = 0; i < 2; ++i) {
        CaseFields c;
        c.name = QStringLiteral("Új Ügyfél %1").arg(i);
        c.sorszam = 106 + i;
        saveAtDesk(folder, c);
    }
    w->update();
    QCOMPARE(::serials(w->table()), (QStringList{"107", "106", "105", "104", "103", "102", "101"}));
    QCOMPARE(inserted, (QList<int>{0, 0, 0, 0}));
    // An entry of this board's moves the case out of the open view and
    // changes the counts, with no reset either.
    chooseFilter(*w, BoardFilter::Open);
    resets = 0;
    w->selectCase(kDueToday);
    QVERIFY(runDialog(w->pane(), EntryKind::Closed, [](StepDialog& d) {
        pick(d, "settlement", int(caselife::Settlement::Rejected));
        type(d, "reason", QStringLiteral("Nem hiba"));
    }));
    QCOMPARE(::serials(w->table()), (QStringList{"107", "106", "104", "103", "101"}));
    QCOMPARE(resets, 0);
    QVERIFY(w->countsLabel()->text().contains(QStringLiteral("lezárt: 2")));
    QCOMPARE(w->pane().findChild<QLabel*>("caseTitle")->text(),
             QStringLiteral("102. ügy – Nagy Éva – Lezárva – elutasítva"));
    // A correction may change a case's whole past: the closing undone.
    folder.add(kDueToday, caselife::NewEntry::correction(static_cast<std::uint32_t>(folder.entries().size() - 1),
                                                         QStringLiteral("Tévedés")));
    w->update();
    QCOMPARE(::serials(w->table()), (QStringList{"107", "106", "104", "103", "102", "101"}));
    QVERIFY(w->countsLabel()->text().contains(QStringLiteral("lezárt: 1")));
    QCOMPARE(cell(w->table(), *w->table().rowOf(kDueToday), Column::State), QStringLiteral("Nyitott"));
    QCOMPARE(resets, 0);
    // What a full read folds agrees with what was read piece by piece.
    const QStringList states = [&] {
        QStringList out;
        for (int r = 0; r < w->table().rowCount(); ++r)
            out << cell(w->table(), r, Column::State) + cell(w->table(), r, Column::DaysLeft);
        return out;
    }();
    const QString counts = w->countsLabel()->text();
    w->reload();
    QStringList again;
    for (int r = 0; r < w->table().rowCount(); ++r)
        again << cell(w->table(), r, Column::State) + cell(w->table(), r, Column::DaysLeft);
    QCOMPARE(again, states);
    QCOMPARE(w->countsLabel()->text(), counts);
}

void BoardWindowTest::aMissingEmptiedOrDamagedJournalOrFolderIsSaidAndStopsTheSteps_data() {
    using Harm = std::function<void(const BoardFolder&)>;
    QTest::addColumn<Harm>("harm");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("state");  // of the closed case
    const auto journal = [](const BoardFolder& f) { return caselife::journalPathFor(f.caseFile()); };
    QTest::newRow("journal deleted") << Harm([=](const BoardFolder& f) { std::filesystem::remove(journal(f)); })
                                     << "Az ügyek naplója (garanciális_ügyek.naplo) eltűnt a munkamappából"
                                     << "ismeretlen";
    QTest::newRow("journal emptied") << Harm([=](const BoardFolder& f) { std::filesystem::resize_file(journal(f), 0); })
                                     << "Az ügyek naplója (garanciális_ügyek.naplo) kiürült"
                                     << "ismeretlen";
    QTest::newRow("24 bytes overwritten in the middle") << Harm([=](const BoardFolder& f) {
        QFile file(pathText(journal(f)));
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write(QByteArray(24, 'x'));
    }) << "A(z) garanciális_ügyek.naplo sérült"
                                                        << "";
    QTest::newRow("the folder moved away") << Harm([](const BoardFolder& f) {
        std::filesystem::rename(textPath(f.path()), textPath(f.path() + QStringLiteral(".elvitt")));
    }) << "A munkamappa"
                                           << "";
}

void BoardWindowTest::aMissingEmptiedOrDamagedJournalOrFolderIsSaidAndStopsTheSteps() {
    QFETCH(std::function<void(const BoardFolder&)>, harm);
    QFETCH(QString, banner);
    QFETCH(QString, state);
    BoardFolder folder;
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    QVERIFY(w->problemLabel()->isHidden());
    harm(folder);
    // The watch sees the change by itself.
    QTRY_VERIFY_WITH_TIMEOUT(w->problemLabel()->text().startsWith(banner), 2000);
    QVERIFY(w->problemLabel()->isVisibleTo(w.get()));
    QVERIFY(w->problemLabel()->text().contains(QStringLiteral("mentés")) ||
            w->problemLabel()->text().contains(QStringLiteral("meghajtót")));
    if (!state.isEmpty()) {
        const int row = *w->table().rowOf(kClosed);
        QCOMPARE(cell(w->table(), row, Column::State), state);
        QCOMPARE(cell(w->table(), *w->table().rowOf(kOverdue), Column::State), state);
        QVERIFY(cell(w->table(), *w->table().rowOf(kOverdue), Column::State, Qt::BackgroundRole).isEmpty());
    }
    // No step is taken, and none starts a new journal.
    if (w->table().caseCount() > 0) {
        w->selectCase(kOverdue);
        QVERIFY(!w->pane().stepButton(EntryKind::Note)->isEnabled());
        QVERIFY(!w->pane().runStep(EntryKind::Note));
        QVERIFY(w->pane().whyText().contains(QStringLiteral("lépés nem rögzíthető")));
        if (state == QStringLiteral("ismeretlen"))
            QVERIFY(!std::filesystem::exists(caselife::journalPathFor(folder.caseFile())) ||
                    std::filesystem::file_size(caselife::journalPathFor(folder.caseFile())) == 0);
    } else {
        QCOMPARE(w->table().rowCount(), 0);
        std::filesystem::rename(textPath(folder.path() + QStringLiteral(".elvitt")), textPath(folder.path()));
        QTRY_VERIFY_WITH_TIMEOUT(w->problemLabel()->isHidden(), 2000);
        QCOMPARE(w->table().caseCount(), 5);
    }
}

void BoardWindowTest::aJournalGoneWhileTheDialogIsOpenIsNotMadeAnew() {
    BoardFolder folder;
    auto w = folder.window();
    w->selectCase(kOverdue);
    const std::filesystem::path journal = caselife::journalPathFor(folder.caseFile());
    QString problem;
    const bool written = runDialog(
        w->pane(), EntryKind::Note,
        [&](StepDialog& d) {
            type(d, "note", QStringLiteral("Visszahív"));
            std::filesystem::remove(journal);
        },
        [&](StepDialog& d) {
            d.accept();
            problem = d.problem();
        });
    QVERIFY(!written);
    QVERIFY(problem.startsWith(QStringLiteral("Az ügyek naplója közben eltűnt vagy megsérült")));
    QVERIFY(!std::filesystem::exists(journal));
}

void BoardWindowTest::theCloseSaysAReplacementIsDueAndWhy() {
    BoardFolder folder;
    // Bought on Monday 28 December 2026, claimed for a replacement on the
    // Wednesday: within three working days.
    CaseFields c;
    c.name = QStringLiteral("Csere Csaba");
    c.sorszam = 1002;
    c.vasarlasido = QStringLiteral("2026.12.28");
    c.datum = day(2026, 12, 30);
    c.fogyigeny = QStringLiteral("Csere");
    saveAtDesk(folder, c);
    auto w = folder.window();
    w->selectCase(5);
    QString notice, hint;
    QVERIFY(runDialog(
        w->pane(), EntryKind::Closed,
        [&](StepDialog& d) {
            notice = d.notice();
            pick(d, "settlement", int(caselife::Settlement::Repaired));
            hint = d.findChild<QLabel*>("reasonHint")->text();
        },
        [](StepDialog& d) {
            type(d, "reason", QStringLiteral("Az ügyfél a javítást választotta"));
            d.accept();
        }));
    QCOMPARE(notice, QStringLiteral("Cserét kell adni: az ügyfél cserét kér, és a hibát a vásárlástól számított 3 "
                                    "munkanapon belül jelentette be (vásárlás: 2026.12.28., bejelentés: 2026.12.30., a "
                                    "cserejog utolsó napja: 2026.12.31.). Más rendezéshez írja be az indoklást."));
    QVERIFY(hint.startsWith(QStringLiteral("Az indoklás kötelező")));
    // A case with no such right has no notice.
    w->selectCase(kReady);
    QVERIFY(w->pane().replacementNotice().isEmpty());
}

void BoardWindowTest::theAltKeyOfADisabledStepSaysWhy() {
    BoardFolder folder;
    auto w = folder.window();
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->selectCase(kOverdue);
    // Under the buttons, without a mouse over them.
    auto* why = w->pane().findChild<QLabel*>("stepsWhy");
    QVERIFY(why->isVisible());
    QCOMPARE(why->text(), QStringLiteral("Visszajött a szervizből: A termék nincs a szervizben.\n"
                                         "Bejegyzés helyesbítése: Az ügynek nincs helyesbíthető bejegyzése."));
    // Alt+V, the key of the disabled "Vissza a szervizből…", points there.
    QTest::keyClick(w.get(), Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(why->text().contains(QStringLiteral("<b>Visszajött a szervizből: A termék nincs a szervizben.</b>")));
    QCOMPARE(w->pane().findChild<QLabel*>("caseTitle")->text(), QStringLiteral("101. ügy – Kovács Dani – Nyitott"));
}

void BoardWindowTest::aProblemInTheDialogIsWholeAndErrorsAreHungarian() {
    BoardFolder folder;
    auto w = folder.window();
    w->selectCase(kDueToday);
    QString problem;
    bool whole = false;
    runDialog(
        w->pane(), EntryKind::Closed, [](StepDialog& d) { pick(d, "settlement", int(caselife::Settlement::Rejected)); },
        [&](StepDialog& d) {
            d.show();
            d.accept();
            QCoreApplication::processEvents();
            auto* label = d.findChild<QLabel*>("problem");
            problem = label->text();
            QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
            whole = label->geometry().bottom() <= d.height() && label->geometry().top() >= 0;
        });
    QCOMPARE(problem, QStringLiteral("Az elutasításhoz indoklás kell."));
    QVERIFY(whole);
    // The case file's errors, in the clerk's language.
    QCOMPARE(hungarianError(IoError(IoError::FileNotFound)), QStringLiteral("A fájl nem található."));
    QCOMPARE(hungarianError(IoError(IoError::AccessDenied)),
             QStringLiteral("A fájlhoz nincs hozzáférés (csak olvasható, vagy más zárolja)."));
    QCOMPARE(hungarianError(IoError(IoError::DiskFull)), QStringLiteral("Megtelt a lemez."));
    QCOMPARE(hungarianError(Error(QStringLiteral("Saját szöveg"))), QStringLiteral("Saját szöveg"));
}

void BoardWindowTest::notesTakeSeveralLinesAndServicesAreOffered() {
    BoardFolder folder;
    auto w = folder.window();
    w->selectCase(kOverdue);
    QVERIFY(runDialog(w->pane(), EntryKind::Note, [](StepDialog& d) {
        auto* box = d.findChild<TextBox*>("note");
        box->setFocus();
        QTest::keyClicks(box, "Elso sor");
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(box, "masodik sor");
    }));
    QCOMPARE(folder.entries().back().first, QStringLiteral("Elso sor\nmasodik sor"));
    QStringList offered;
    runDialog(
        w->pane(), EntryKind::SentToService,
        [&](StepDialog& d) {
            auto* list = d.findChild<QComboBox*>("services");
            for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
            list->setCurrentIndex(1);
        },
        [](StepDialog& d) { d.accept(); });
    QCOMPARE(offered, (QStringList{"Elektro Szerviz", "Hűtő Kft."}));
    QCOMPARE(folder.entries().back().first, QStringLiteral("Hűtő Kft."));
}

void BoardWindowTest::aClickOnAHeaderSortsByItAndTheLateOnesOpenMostOverdueFirst() {
    BoardFolder folder;
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QHeaderView* header = w->view()->horizontalHeader();
    const auto click = [&](Column c) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(int(c)) + 5, header->height() / 2));
    };
    click(Column::Name);
    // "Kiss Béla", "Kovács Dani", "Nagy Éva", "Szabó Péter", "Tóth Anna".
    QCOMPARE(::serials(w->table()), (QStringList{"105", "101", "102", "103", "104"}));
    click(Column::Name);
    QCOMPARE(::serials(w->table()), (QStringList{"104", "103", "102", "101", "105"}));
    click(Column::Serial);
    QCOMPARE(::serials(w->table()), (QStringList{"101", "102", "103", "104", "105"}));
    // The case in the pane stays in the pane.
    w->selectCase(kReady);
    click(Column::Date);
    QCOMPARE(w->pane().shownCase(), std::optional<std::int64_t>(kReady));

    // Another late case, later than the first: the late ones open with the
    // most overdue on top.
    CaseFields c;
    c.name = QStringLiteral("Késő Kálmán");
    c.sorszam = 106;
    c.datum = day(2026, 12, 1);
    saveAtDesk(folder, c);
    w->update();
    chooseFilter(*w, BoardFilter::Overdue);
    QCOMPARE(header->sortIndicatorSection(), int(Column::DaysLeft));
    QCOMPARE(::serials(w->table()), (QStringList{"101", "106"}));
    QCOMPARE(cell(w->table(), 0, Column::DaysLeft), QStringLiteral("LEJÁRT (25 napja)"));
    QCOMPARE(cell(w->table(), 1, Column::DaysLeft), QStringLiteral("LEJÁRT (14 napja)"));
    // A case saved while sorted goes to its place.
    c.name = QStringLiteral("Legkésőbb Lili");
    c.sorszam = 107;
    c.datum = day(2026, 11, 2);
    saveAtDesk(folder, c);
    w->update();
    QCOMPARE(::serials(w->table()), (QStringList{"107", "101", "106"}));
}

void BoardWindowTest::filtersByClaimServiceClerkAndDates_data() {
    using Set = std::function<void(BoardWindow&)>;
    QTest::addColumn<Set>("set");
    QTest::addColumn<QStringList>("serials");
    const auto choose = [](QComboBox* box, const QString& text) {
        if (auto* lazy = qobject_cast<LazyBox*>(box)) lazy->fill();
        QVERIFY2(box->findText(text) >= 0, qPrintable(text));
        box->setCurrentIndex(box->findText(text));
    };
    QTest::newRow("claim") << Set([=](BoardWindow& w) { choose(w.claimFilter(), QStringLiteral("Csere")); })
                           << QStringList{"104"};
    QTest::newRow("service") << Set([=](BoardWindow& w) { choose(w.partnerFilter(), QStringLiteral("Hűtő Kft.")); })
                             << QStringList{"104"};
    QTest::newRow("clerk") << Set([=](BoardWindow& w) { choose(w.clerkFilter(), QStringLiteral("Tóth Béla")); })
                           << QStringList{"101"};
    QTest::newRow("drop-off from, to") << Set([](BoardWindow& w) {
        w.fromDay()->setDate(QDate(2026, 12, 15));
        w.toDay()->setDate(QDate(2026, 12, 21));
    }) << QStringList{"104", "102"};
    QTest::newRow("drop-off from") << Set([](BoardWindow& w) { w.fromDay()->setDate(QDate(2026, 12, 22)); })
                                   << QStringList{"103"};
    QTest::newRow("next deadline to") << Set([=](BoardWindow& w) {
        choose(w.dateOfFilter(), QStringLiteral("következő határidő"));
        w.toDay()->setDate(QDate(2026, 12, 22));
    }) << QStringList{"102", "101"};
    QTest::newRow("two at once") << Set([=](BoardWindow& w) {
        choose(w.claimFilter(), QStringLiteral("Szervizbe átvétel"));
        choose(w.partnerFilter(), QStringLiteral("Elektro Szerviz"));
    }) << QStringList{"103"};
    QTest::newRow("back to any") << Set([=](BoardWindow& w) {
        choose(w.claimFilter(), QStringLiteral("Csere"));
        choose(w.claimFilter(), QStringLiteral("mind"));
    }) << QStringList{"105", "104", "103", "102", "101"};
}

void BoardWindowTest::filtersByClaimServiceClerkAndDates() {
    QFETCH(std::function<void(BoardWindow&)>, set);
    QFETCH(QStringList, serials);
    BoardFolder folder;
    folder.add(kOverdue, caselife::NewEntry::note(QStringLiteral("Visszahív")), kToday);
    caselife::appendEntry(folder.caseFile(), kOverdue, caselife::NewEntry::note(QStringLiteral("Megvan")),
                          stampOn(kToday, QStringLiteral("Tóth Béla")));
    auto w = folder.window();
    chooseFilter(*w, BoardFilter::All);
    set(*w);
    QCOMPARE(::serials(w->table()), serials);
    QVERIFY(w->countsLabel()->text().endsWith(QStringLiteral("a táblában: %1").arg(serials.size())));
}

void BoardWindowTest::aDamagedJournalIsSaidInOneLineAndTheRestShows() {
    BoardFolder folder;
    const QString journal = pathText(caselife::journalPathFor(folder.caseFile()));
    QFile f(journal);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[64] = static_cast<char>(bytes[64] ^ 0x10);  // the first entry's length
    QVERIFY(f.seek(0));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    auto w = folder.window();
    QVERIFY(w->problemLabel()->isVisibleTo(w.get()));
    QVERIFY2(w->problemLabel()->text().startsWith(QStringLiteral("A(z) garanciális_ügyek.naplo sérült: a(z) 64–")),
             qPrintable(w->problemLabel()->text()));
    // The shipped calendar knows 2026: deadlines from 22 December 2026 run
    // into 2027, which the board says once.
    const auto* note = w->findChild<QLabel*>(QStringLiteral("calendarNote"));
    QVERIFY(note && note->isVisibleTo(w.get()));
    QVERIFY2(note->text().startsWith(QStringLiteral("A 2026 utáni határidők csak a munkaszüneti napokkal")),
             qPrintable(note->text()));
    // The entries after the damaged one are all there: the case back from
    // its service still shows so.
    QCOMPARE(cell(w->table(), *w->table().rowOf(kReady), Column::State), QStringLiteral("Átvehető"));
}

QTEST_MAIN(BoardWindowTest)
#include "board_window_test.moc"
