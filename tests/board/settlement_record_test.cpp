// The settlement record's price as printed, and its windows' titles. The
// record itself, saved as PDF and read back, is in settlement_record_pdf_test.
#include "board_fixture.h"

#include "board/settlement_record.h"
#include "report/preview_window.h"

#include <QAction>
#include <QTest>

using namespace tamarek;
using namespace tamarek::board;
using namespace tamarek::board::testing;

class SettlementRecordTest : public QObject {
    Q_OBJECT
private slots:
    void thePriceIsPrintedAsASum_data();
    void thePriceIsPrintedAsASum();
    void itsWindowsAreTitledInHungarian();
};

void SettlementRecordTest::thePriceIsPrintedAsASum_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::newRow("figures") << "129990"
                             << "129 990 Ft";
    QTest::newRow("with Ft") << "24.990,- Ft"
                             << "24 990 Ft";
    QTest::newRow("small") << "990"
                           << "990 Ft";
    QTest::newRow("a million") << "1299990"
                               << "1 299 990 Ft";
    QTest::newRow("not a sum") << "kb. 20 ezer"
                               << "kb. 20 ezer";
}

void SettlementRecordTest::thePriceIsPrintedAsASum() {
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    CaseFields c = fixtureCases()[kOverdue];
    c.ar = typed;
    const TCaseRecord record = tamarek::testing::caseRecord(c);
    QCOMPARE(settlementParameters(record, {}, kToday).value(QStringLiteral("ar")), printed);
}

void SettlementRecordTest::itsWindowsAreTitledInHungarian() {
    QCOMPARE(kRecordWords.title, QStringLiteral("Jegyzőkönyv – nyomtatási kép"));
    QCOMPARE(kRecordWords.outputOptions, QStringLiteral("Jegyzőkönyv nyomtatása"));
    // The preview says "jegyzőkönyv" where the receipt's says "nyugta".
    report::PreviewWindow preview({report::RenderedPage{}}, QStringLiteral("Jegyzőkönyv 101"), nullptr, {},
                                  kRecordWords);
    QCOMPARE(preview.windowTitle(), kRecordWords.title);
    QStringList tips;
    for (const QAction* a : preview.findChildren<QAction*>()) tips << a->toolTip();
    QVERIFY(tips.join(' ').contains(QStringLiteral("A jegyzőkönyv nyomtatása")));
    QVERIFY(tips.join(' ').contains(QStringLiteral("A jegyzőkönyv mentése")));
    QVERIFY(!tips.join(' ').contains(QStringLiteral("nyugta")));
    // The receipt's keeps its own.
    report::PreviewWindow receipt({report::RenderedPage{}}, QStringLiteral("Nyugta"));
    QCOMPARE(receipt.windowTitle(), QStringLiteral("Report Preview"));
}

QTEST_MAIN(SettlementRecordTest)
#include "settlement_record_test.moc"
