// The board's table exported as a workbook, read back with unzip: the rows
// in the order shown, the state after the case's own columns.
#include "board_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

using namespace tamarek;
using namespace tamarek::board;
using namespace tamarek::board::testing;

class BoardExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theTableIsExportedAsShown();

private:
    QTemporaryDir config_;
};

void BoardExportTest::initTestCase() { QVERIFY(startsAsTheBoard(config_)); }

void BoardExportTest::theTableIsExportedAsShown() {
    BoardFolder folder;
    auto w = folder.window();
    w->table().sort(int(Column::Name), Qt::AscendingOrder);  // the open ones, by name
    const QString file = folder.path() + QStringLiteral("/ügyek.xlsx");
    QVERIFY(w->exportTo(file));
    QProcess unzip;
    unzip.start(QStringLiteral(TAMAREK_UNZIP),
                {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(unzip.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // The serials of the first column, row by row, and the state after the case's own columns.
    QStringList exported;
    static const QRegularExpression serial(QStringLiteral(R"(<c r="A\d+"[^>]*><v>(\d+)</v>)"));
    for (const QRegularExpressionMatch& m : serial.globalMatch(sheet)) exported << m.captured(1);
    QCOMPARE(exported, (QStringList{"101", "102", "103", "104"}));
    QVERIFY(sheet.contains(QStringLiteral("Állapot")));
    QVERIFY(sheet.contains(QStringLiteral("Szervizben")));
    QVERIFY(sheet.contains(QStringLiteral("LEJÁRT (25 napja)")));
    QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("4 ügye")));
}

QTEST_MAIN(BoardExportTest)
#include "board_export_test.moc"
