// The settlement record as the customer gets it: the shipped layout's page
// saved as PDF from the preview, read back with pdftotext.
#include "board_fixture.h"

#include "pdf_text.h"

#include "board/case_history.h"
#include "board/settlement_record.h"
#include "report/preview_window.h"
#include "report/report_project.h"

#include <QTest>

#include <cmath>

using namespace tamarek;
using namespace tamarek::board;
using namespace tamarek::board::testing;

// Drives one fixture case through its steps to a close, prints its settlement record and checks
// the text that comes out. Both tests take the same path: entries are added to a board folder, the
// case history is read back from that folder's case file, and the history and the case record
// become parameters, then laid-out pages, then a PDF. The first test checks a record that fits one
// page under two kinds of settlement. The second forces a page break and checks text, type size,
// page furniture and word positions.
class SettlementRecordPdfTest : public QObject {
    Q_OBJECT
private slots:
    void holdsEveryFieldOfTheRecord_data();
    void holdsEveryFieldOfTheRecord();
    void aLongRecordGoesOnToMorePagesAndLosesNothing();
};

// Qt Test pairs this slot with the test by the _data suffix and runs the test once for each row,
// so the two names must change together.
void SettlementRecordPdfTest::holdsEveryFieldOfTheRecord_data() {
    // The settlement travels as a plain int and is cast back to the enum when the close is added.
    // Column names and types must match the QFETCH lines.
    QTest::addColumn<int>("settlement");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("settledAs");
    QTest::newRow("rejected, with the reason") << int(caselife::Settlement::Rejected) << "A hibát ütés okozta"
                                               << "Elutasítva";
    QTest::newRow("refunded as claimed") << int(caselife::Settlement::Refunded) << ""
                                         << "Vételár visszafizetve";
}

void SettlementRecordPdfTest::holdsEveryFieldOfTheRecord() {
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
    // The day is passed in, not read from the clock, so the "Kelt" line expected below is the same
    // whenever the test runs.
    const auto params = settlementParameters(record, history, kToday);
    // The folder macro is joined to the file name by literal concatenation, so it must expand to a
    // quoted string.
    const auto pages = settlementPages(params, QStringLiteral(TAMAREK_SHARE_DIR "/Jegyzokonyv.rav"));
    QCOMPARE(pages.size(), std::size_t(1));
    const QString pdf = folder.path() + QStringLiteral("/jegyzokonyv.pdf");
    report::PreviewWindow(pages, QStringLiteral("Jegyzőkönyv 101")).saveAs(pdf);
    QCOMPARE(report::testing::pdfPageCount(pdf), 1);
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase that wraps
    // in the layout still matches. The expected phrases must therefore hold single spaces only.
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
    // An empty string is contained in every text, so looking for an empty reason would check
    // nothing.
    if (!reason.isEmpty()) wanted << reason;
    for (const QString& w : wanted)
        QVERIFY2(text.contains(w), qPrintable(QStringLiteral("missing \"%1\" in: %2").arg(w, text)));
    // The voided close must leave neither its reason nor its settlement behind. Neither data row
    // settles as Replaced, so "Kicserélve" could come only from that close; a new row for Replaced
    // would clash with this check.
    QVERIFY(!text.contains(QStringLiteral("téves")));
    QVERIFY(!text.contains(QStringLiteral("Kicserélve")));
}

void SettlementRecordPdfTest::aLongRecordGoesOnToMorePagesAndLosesNothing() {
    BoardFolder folder;
    using caselife::NewEntry;
    // Twelve steps of about 150 characters, and a reason of 1,236.
    QStringList said;
    for (int i = 0; i < 12; ++i) {
        said << QStringLiteral(
                    "%1. értesítés: a szerviz jelezte, hogy az alkatrész még nem érkezett meg a "
                    "gyártótól, ezért a javítás várhatóan a következő hét közepéig elhúzódik, kérjük türelmét")
                    .arg(i + 1);
        // One step a day, from 21 November for i = 0 to 2 December for i = 11, so all of them come
        // before the close on 4 December.
        folder.add(kOverdue, NewEntry::customerTold(caselife::ToldBy::Phone, said.back()), day(2026, 11, 21) + i);
    }
    QString reason;
    while (reason.size() < 1236)
        reason += QStringLiteral("A termék burkolatán ütés nyoma látható, a hibát nem gyártási hiba okozta. ");
    // The sentence has 74 characters with its final space, so the loop stops after 17 rounds at
    // 1,258 and the cut falls inside the last sentence, just after "nem ".
    reason.truncate(1236);
    folder.add(kOverdue, NewEntry::closed(caselife::Settlement::Rejected, reason), day(2026, 12, 4));

    const TCaseRecord record = tamarek::testing::caseRecord(fixtureCases()[kOverdue]);
    const CaseHistory history = caseHistory(folder.caseFile(), kOverdue, record.view());
    const auto pages = settlementPages(settlementParameters(record, history, kToday),
                                       QStringLiteral(TAMAREK_SHARE_DIR "/Jegyzokonyv.rav"));
    QVERIFY(pages.size() >= 2);
    // No text is set smaller than 8 pt.
    const int smallest = static_cast<int>(std::lround(8 * report::kDotsPerInch / 72));
    // Operations that are not text give a null pointer and are skipped. A font sized in points
    // reports a pixel size of -1 and would fail here too.
    for (const report::RenderedPage& page : pages)
        for (const report::PageOp& op : page.ops)
            if (const auto* text = std::get_if<report::TextOp>(&op)) QVERIFY(text->font.pixelSize() >= smallest);

    const QString pdf = folder.path() + QStringLiteral("/hosszu.pdf");
    report::PreviewWindow(pages, QStringLiteral("Jegyzőkönyv 101")).saveAs(pdf);
    const int count = report::testing::pdfPageCount(pdf);
    QCOMPARE(count, int(pages.size()));
    const QString all = report::testing::pdfText(pdf).simplified();
    QVERIFY2(!all.isEmpty(), "pdftotext read nothing");
    for (const QString& s : said) QVERIFY2(all.contains(s), qPrintable(s));
    // The cut leaves a space at the end of the reason, which the simplified PDF text may not have
    // at that place, so both sides are normalised alike.
    QVERIFY(all.contains(reason.simplified()));
    QVERIFY(all.contains(QStringLiteral("2026.12.04. Lezárva: Elutasítva")));
    for (int p = 1; p <= count; ++p) {
        // Pages count from 1, and giving p as both first and last page reads that page alone.
        const QString text = report::testing::pdfText(pdf, p, p).simplified();
        // Each page names the case and its place among the pages.
        QVERIFY2(text.contains(QStringLiteral("%1. oldal, összesen %2").arg(p).arg(count)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Ügyszám: 101")));
        if (p > 1) QVERIFY(text.contains(QStringLiteral("JEGYZŐKÖNYV – folytatás")));
        // The notice and the signatures stand whole on the last page only.
        const bool last = p == count;
        // Comparing with last checks both ways: with three pages the text must be absent from
        // pages 1 and 2 and present on page 3.
        QCOMPARE(text.contains(QStringLiteral("Tájékoztatás a békéltető testületről")), last);
        QCOMPARE(text.contains(QStringLiteral("a vállalkozás képviselőjének aláírása")), last);
        if (last)
            QVERIFY(
                text.contains(QStringLiteral("Vállalkozásunk székhelye szerint illetékes: Mintavárosi Békéltető "
                                             "Testület, 1234 Mintaváros, Kamara utca 2.")));
        // No two words on top of each other.
        const std::vector<report::testing::PdfWord> words = report::testing::pdfWords(pdf, p);
        QVERIFY(!words.empty());
        // Starting b after a tests each pair once and never a word against itself.
        for (std::size_t a = 0; a < words.size(); ++a)
            for (std::size_t b = a + 1; b < words.size(); ++b) {
                // Each box is shrunk by 0.3 on every side, so neighbours that touch or overlap by
                // up to 0.6 pass. If one word ends at 100 and the next starts at 99.5, the shrunk
                // edges are 99.7 and 99.8 and do not meet; a start at 99.3 would leave an overlap
                // of 0.1. It counts only if the boxes also overlap in height.
                const QRectF overlap = words[a]
                                           .box.adjusted(0.3, 0.3, -0.3, -0.3)
                                           .intersected(words[b].box.adjusted(0.3, 0.3, -0.3, -0.3));
                QVERIFY2(
                    overlap.isEmpty(),
                    qPrintable(QStringLiteral("page %1: \"%2\" over \"%3\"").arg(p).arg(words[a].text, words[b].text)));
            }
    }
}

// Supplies main() with the application object that the preview window needs. The moc include has
// to follow because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(SettlementRecordPdfTest)
#include "settlement_record_pdf_test.moc"
