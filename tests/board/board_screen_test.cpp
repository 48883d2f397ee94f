// The board's window on the screen: it fits, holds its steps and status bar
// at 1024 x 768, gives spare width to the columns that need it, and keeps
// the size, the columns and the splitter the clerk left.
#include "board_fixture.h"

#include "board/case_pane.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <vector>

using namespace tamarek;
using namespace tamarek::board;
using namespace tamarek::board::testing;
using caselife::EntryKind;

class BoardScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theWindowFitsTheScreenAndKeepsItsSizeColumnsAndSplitter();

private:
    QTemporaryDir config_;
};

void BoardScreenTest::initTestCase() { QVERIFY(startsAsTheBoard(config_)); }

void BoardScreenTest::theWindowFitsTheScreenAndKeepsItsSizeColumnsAndSplitter() {
    BoardFolder folder;
    {
        auto w = folder.window();
        const QRect free = w->screen()->availableGeometry();
        QVERIFY(w->width() <= free.width() && w->height() <= free.height());
        // At 1024 × 768 nothing is pushed off: the window keeps that size,
        // and the pane's steps and the status bar are on it.
        w->resize(1024, 768);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->size(), QSize(1024, 768));
        QVERIFY(w->minimumSizeHint().width() <= 1024 && w->minimumSizeHint().height() <= 768);
        for (const EntryKind k : kSteps) {
            QPushButton* b = w->pane().stepButton(k);
            QVERIFY(b->isVisibleTo(w.get()));
            const QRect at(b->mapTo(w.get(), QPoint(0, 0)), b->size());
            QVERIFY2(w->rect().contains(at), qPrintable(b->text()));
        }
        QVERIFY(w->rect().contains(QRect(w->countsLabel()->mapTo(w.get(), QPoint(0, 0)), QSize(1, 1))));
        // Spare width goes to the name, the product and the state.
        QHeaderView* header = w->view()->horizontalHeader();
        std::vector<int> narrow;
        for (int c = 0; c < kColumnCount; ++c) narrow.push_back(header->sectionSize(c));
        w->resize(1600, 900);
        QTRY_VERIFY(header->sectionSize(int(Column::Name)) > narrow[int(Column::Name)]);
        for (int c = 0; c < kColumnCount; ++c) {
            const bool grows = c == int(Column::Name) || c == int(Column::Product) || c == int(Column::State);
            QCOMPARE(header->sectionSize(c) > narrow[c], grows);
        }

        // What the clerk set is there at the next start.
        w->resize(1200, 700);
        header->resizeSection(int(Column::Phone), 170);
        w->splitter()->setSizes({500, 680});
        QCoreApplication::processEvents();
        QVERIFY(w->close());
    }
    auto again = folder.window();
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    QCOMPARE(again->size(), QSize(1200, 700));
    QCOMPARE(again->view()->horizontalHeader()->sectionSize(int(Column::Phone)), 170);
    QVERIFY(std::abs(again->splitter()->sizes().front() - 500) <= 2);
    QSettings(QStringLiteral("Tamarek"), kBoardTitle).clear();
}

QTEST_MAIN(BoardScreenTest)
#include "board_screen_test.moc"
