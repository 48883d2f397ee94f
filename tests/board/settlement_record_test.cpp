// The settlement record as the customer gets it: the shipped layout's page
// saved as PDF from the preview, read back with pdftotext.
#include "board_fixture.h"

#include "pdf_text.h"

#include "board/case_history.h"
#include "board/settlement_record.h"
#include "report/preview_window.h"
#include "report/report_project.h"

#include <QTest>

using namespace tamarek;
using namespace tamarek::board;
using namespace tamarek::board::testing;

class SettlementRecordTest : public QObject {
    Q_OBJECT
private slots:
    void holdsEveryFieldOfTheRecord_data();
    void holdsEveryFieldOfTheRecord();
};

void SettlementRecordTest::holdsEveryFieldOfTheRecord_data() {
    QTest::addColumn<int>("settlement");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("settledAs");
    QTest::newRow("rejected, with the reason") << int(caselife::Settlement::Rejected) << "A hibát ütés okozta"
                                               << "Elutasítva";
    QTest::newRow("refunded as claimed") << int(caselife::Settlement::Refunded) << ""
                                         << "Vételár visszafizetve";
}

void SettlementRecordTest::holdsEveryFieldOfTheRecord() {
    QFETCH(int, settlement);
    QFETCH(QString, reason);
    QFETCH(QString, settledAs);
    BoardFolder folder;
    using caselife::NewEntry;
    folder.add(kOverdue, NewEntry::sentToService(QStringLiteral("Elektro Szerviz"), QStringLiteral("M-77")),
               day(2026, 11, 23));
    folder.add(kOverdue, NewEntry::backFromService(), day(2026, 12, 1));
    folder.add(kOverdue, NewEntry::customerTold(caselife::ToldBy::Phone, QStringLiteral("Elkészült")),
               day(2026, 12, 2));
    // A mistaken note and a close that was voided are no steps of the record.
    folder.add(kOverdue, NewEntry::closed(caselife::Settlement::Replaced, QStringLiteral("téves")), day(2026, 12, 3));
    folder.add(kOverdue, NewEntry::correction(8, QStringLiteral("nem ez")), day(2026, 12, 3));
    folder.add(kOverdue, NewEntry::closed(static_cast<caselife::Settlement>(settlement), reason), day(2026, 12, 4));

    TCaseRecord record = tamarek::testing::caseRecord(fixtureCases()[kOverdue]);
    const CaseHistory history = caseHistory(folder.caseFile(), kOverdue, record.view());
    const auto params = settlementParameters(record, history, kToday);
    const auto pages = settlementPages(params, QStringLiteral(TAMAREK_SHARE_DIR "/Jegyzokonyv.rav"));
    QCOMPARE(pages.size(), std::size_t(1));
    const QString pdf = folder.path() + QStringLiteral("/jegyzokonyv.pdf");
    report::PreviewWindow(pages, QStringLiteral("Jegyzőkönyv 101")).saveAs(pdf);
    QCOMPARE(report::testing::pdfPageCount(pdf), 1);
    const QString text = report::testing::pdfText(pdf).simplified();
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");

    const CaseFields c = fixtureCases()[kOverdue];
    QStringList wanted = {
        QStringLiteral("JEGYZŐKÖNYV"),
        QStringLiteral("Minta Műszaki Szaküzlet Kft."),  // the shop
        QStringLiteral("1234 Mintaváros, Fő utca 1."),
        c.name,
        c.cim,  // the customer
        c.megn,
        c.sku,
        c.ar,           // the product and its price
        c.vasarlasido,  // the purchase date
        QStringLiteral("A hiba bejelentése: 2026.11.20."),
        c.hiba,
        c.fogyigeny,  // the fault and the claim
        QStringLiteral("Rendezés módja: ") + settledAs,
        QStringLiteral("Lezárva: 2026.12.04."),
        // The dates of each step.
        QStringLiteral("2026.11.20. A hiba bejelentése, a termék átvétele"),
        QStringLiteral("2026.11.23. Szervizbe küldve: Szerviz: Elektro Szerviz, munkalapszám: M-77"),
        QStringLiteral("2026.12.01. Visszajött a szervizből"),
        QStringLiteral("2026.12.02. Ügyfél értesítve: telefonon: Elkészült"),
        QStringLiteral("2026.12.04. Lezárva: ") + settledAs,
        QStringLiteral("békéltető testület"),    // the conciliation board
        QStringLiteral("a fogyasztó aláírása"),  // the signature lines
        QStringLiteral("a vállalkozás képviselőjének aláírása"),
        QStringLiteral("Kelt: Mintaváros, 2026.12.22."),
    };
    if (!reason.isEmpty()) wanted << reason;
    for (const QString& w : wanted)
        QVERIFY2(text.contains(w), qPrintable(QStringLiteral("missing \"%1\" in: %2").arg(w, text)));
    QVERIFY(!text.contains(QStringLiteral("téves")));
    QVERIFY(!text.contains(QStringLiteral("Kicserélve")));
}

QTEST_MAIN(SettlementRecordTest)
#include "settlement_record_test.moc"
