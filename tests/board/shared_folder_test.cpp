// Two boards and two desks at work on one folder at once, each a process of
// its own: every case saved and every note added is there exactly once, and
// a board opened afterwards shows every case once.
#include "board_fixture.h"

#include "caselife/case_life.h"

#include <QComboBox>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace tamarek;
using namespace tamarek::board;
using namespace tamarek::board::testing;

class SharedFolderTest : public QObject {
    Q_OBJECT
private slots:
    void twoBoardsAndTwoDesksLoseAndRepeatNothing();
};

void SharedFolderTest::twoBoardsAndTwoDesksLoseAndRepeatNothing() {
    constexpr int kCases = 60, kNotes = 25;
    BoardFolder folder;
    const std::size_t entriesBefore = folder.entries().size();
    struct Worker {
        const char* mode;
        const char* tag;
        int n;
    };
    const Worker workers[] = {
        {"desk", "pultA", kCases}, {"desk", "pultB", kCases}, {"board", "tablaA", kNotes}, {"board", "tablaB", kNotes}};
    std::vector<std::unique_ptr<QProcess>> running;
    for (const Worker& w : workers) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(TAMAREK_BOARD_WORKERS),
                 {QLatin1String(w.mode), folder.path(), QString::number(w.n), QLatin1String(w.tag)});
        QVERIFY(p->waitForStarted());
        running.push_back(std::move(p));
    }
    for (auto& p : running) {
        QVERIFY(p->waitForFinished(90000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }

    // Every case once: the five of the fixture, then each desk's in any mix.
    auto w = folder.window();
    CaseTable& t = w->table();
    w->filterBox()->setCurrentIndex(w->filterBox()->findData(static_cast<int>(BoardFilter::All)));
    QCOMPARE(t.caseCount(), std::int64_t(5 + 2 * kCases));
    QCOMPARE(t.rowCount(), 5 + 2 * kCases);
    QSet<QString> names;
    for (int r = 0; r < t.rowCount(); ++r) names.insert(t.data(t.index(r, int(Column::Name))).toString());
    for (const char* tag : {"pultA", "pultB"})
        for (int i = 0; i < kCases; ++i)
            QVERIFY(names.contains(QStringLiteral("%1 %2").arg(QLatin1String(tag)).arg(i)));
    QCOMPARE(names.size(), 5 + 2 * kCases);

    // Every note once, each applied to a case the file holds.
    const auto entries = folder.entries();
    QCOMPARE(entries.size(), entriesBefore + 2 * kNotes);
    QSet<QString> notes;
    for (std::size_t i = entriesBefore; i < entries.size(); ++i) {
        QCOMPARE(entries[i].kind, caselife::EntryKind::Note);
        notes.insert(entries[i].first);
    }
    QCOMPARE(notes.size(), 2 * kNotes);
    const caselife::CaseLives lives = caselife::CaseLives::read(folder.caseFile());
    QCOMPARE(lives.journal().entries, entries.size());
    QCOMPARE(lives.journal().damaged, 0u);
    QCOMPARE(lives.otherCase() + lives.noSuchCase(), 0u);
}

QTEST_MAIN(SharedFolderTest)
#include "shared_folder_test.moc"
