// The board as a clerk sees it, offscreen: the table's rows and marks, the
// filters and the search, each step's dialog and the entry it writes, and
// a case saved at the desk showing up by itself.
#include "board_fixture.h"

#include "board/case_pane.h"
#include "board/step_dialog.h"
#include "store/case_file.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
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

}  // namespace

class BoardWindowTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAreNewestFirstWithStatesDeadlinesAndMarks();
    void eachFilterShowsItsCases_data();
    void eachFilterShowsItsCases();
    void searchMatchesSerialNamePhoneAndSku_data();
    void searchMatchesSerialNamePhoneAndSku();
    void paneShowsFieldsDeadlinesAndHistory();
    void eachStepsDialogWritesItsEntry_data();
    void eachStepsDialogWritesItsEntry();
    void aCloseThatDiffersFromTheClaimNeedsAReason();
    void stepsTheStateDoesNotAllowAreDisabledWithTheReason();
    void aCaseSavedAtTheDeskAndAnEntryFromAnotherBoardShowByThemselves();
    void stepsRunFromTheKeyboard();
    void aJournalOfAnotherCaseFileIsRefusedInWords();
};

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
    QTest::newRow("part of a name, a-z folded") << "szab" << int(BoardFilter::All) << QStringList{"103"};
    QTest::newRow("accented letters match only themselves")
        << "NAGY ÉVA" << int(BoardFilter::All) << QStringList{"102"};
    QTest::newRow("accent not folded") << "nagy éva" << int(BoardFilter::All) << QStringList{};
    QTest::newRow("phone digits, written otherwise") << "333-44" << int(BoardFilter::All) << QStringList{"103"};
    QTest::newRow("phone digits across the dashes") << "704445" << int(BoardFilter::All) << QStringList{"104"};
    QTest::newRow("SKU, part and any case") << "mix-2" << int(BoardFilter::All) << QStringList{"102"};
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
    w->searchField()->setText(typed);
    QCOMPARE(::serials(w->table()), serials);
    // The first match is shown in the pane at once.
    if (!serials.isEmpty()) QTRY_COMPARE(w->pane().findChild<QLabel*>("field_sorszam")->text(), serials.front());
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
    auto* deadlines = pane.findChild<QTreeWidget*>("deadlines");
    QVERIFY(deadlines->topLevelItemCount() >= 4);
    const QTreeWidgetItem* answer = deadlines->topLevelItem(0);
    QCOMPARE(answer->text(0), QStringLiteral("Válasz az ügyfélnek"));
    QCOMPARE(answer->text(1), QStringLiteral("2026.12.30."));
    QCOMPARE(answer->text(2), QStringLiteral("5 munkanap a bejelentéstől"));
    QCOMPARE(answer->text(3), QStringLiteral("teljesítve 2026.12.22."));
    const QTreeWidgetItem* repair = deadlines->topLevelItem(1);
    QCOMPARE(repair->text(2), QStringLiteral("15 nap a bejelentéstől"));
    QCOMPARE(repair->text(1), QStringLiteral("2027.01.05."));
    const QTreeWidgetItem* warranty = deadlines->topLevelItem(3);
    QCOMPARE(warranty->text(0), QStringLiteral("Kötelező jótállás vége"));
    QCOMPARE(warranty->text(1), QStringLiteral("2027.10.13."));
    QCOMPARE(warranty->text(2), QStringLiteral("1 év a vásárlástól, a vételár szerint"));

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
    QCOMPARE(history->topLevelItem(history->topLevelItemCount() - 1)->text(0), QString::number(entries.size()));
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
    // The desk saves a case the way it always does: appended under its lock.
    CaseFile desk;
    desk.bind(folder.caseFile());
    desk.open();
    TCaseRecord buffer;
    CaseFields c;
    c.name = QStringLiteral("Új Ügyfél");
    c.sorszam = 106;
    desk.append(buffer, [&](TCaseRecord& r) { r = tamarek::testing::caseRecord(c); });
    desk.close();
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
        focused = dialog.focusWidget() == dialog.findChild<QLineEdit*>("note");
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
    QCOMPARE(fields, (QStringList{"service", "reference"}));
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
    QVERIFY(w->problemLabel()->text().startsWith(QStringLiteral("Az ügyek naplója nem használható")));
    QCOMPARE(w->table().rowCount(), 0);
    QVERIFY(!w->pane().stepButton(EntryKind::Note)->isEnabled());
}

QTEST_MAIN(BoardWindowTest)
#include "board_window_test.moc"
