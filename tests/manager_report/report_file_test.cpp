// The manager's report as the manager gets it: the PDF read back as text,
// the PNG as a picture.
#include "manager_report/manager_report.h"
#include "manager_report/report_style.h"
#include "pdf_text.h"
#include "store/errors.h"
#include "tally_fixture.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace tamarek::manager {
namespace {

using report::testing::pdfLayoutText;
using report::testing::pdfPageCount;
using report::testing::words;
using testing::addAll;
using testing::Case;
using testing::day;

const QString kCsere = QStringLiteral("Csere");
const QString kVissza = QStringLiteral("Visszavétel");
const QString kSzerviz = QStringLiteral("Szervizbe átvétel");

// Eleven cases over three months: the coffee machine comes back most, one
// customer three times (written three ways), another twice. A phone field
// holds 13 characters.
std::vector<Case> shopCases() {
    return {
        {101, "06 30 1112222", "KAV-7", QStringLiteral("Kávéfőző Expresso"), kCsere, day(2025, 3, 3)},
        {102, "06-20-5550000", "VAS-20", QStringLiteral("Gőzölős vasaló"), kVissza, day(2025, 3, 10)},
        {103, "", "KAV-7", QStringLiteral("Kávéfőző Expresso"), kSzerviz, day(2025, 3, 12)},
        {104, "06703334444", "PSZ-1", QStringLiteral("Porszívó"), kSzerviz, day(2025, 4, 1)},
        {105, "06301112222", "KAV-7", QStringLiteral("Kávéfőző Expresso"), kSzerviz, day(2025, 4, 2)},
        {106, "0620 555 0000", "HAJ-3", QStringLiteral("Hajszárító"), kCsere, day(2025, 4, 20)},
        {107, "06 1 234 5678", "VAS-20", QStringLiteral("Gőzölős vasaló"), kCsere, day(2025, 5, 5)},
        {108, "(0630)1112222", "KAV-7", QStringLiteral("Kávéfőző Expresso"), kVissza, day(2025, 5, 6)},
        {109, "06 99 0000001", "MIX-2", QStringLiteral("Turmixgép"), kCsere, day(2025, 5, 7)},
        {110, "06 99 0000002", "PSZ-1", QStringLiteral("Porszívó"), kCsere, day(2025, 5, 8)},
        {111, "06 99 0000003", "KEN-5", QStringLiteral("Kenyérpirító"), kSzerviz, day(2025, 5, 30)},
    };
}

ReportHeading heading() { return {QStringLiteral("garanciális_ügyek.gar"), day(2025, 3, 1), day(2025, 5, 31)}; }

QString reportText(const CaseTally& tally, const ReportHeading& h, const QTemporaryDir& dir) {
    const QString pdf = dir.filePath(QStringLiteral("jelentes.pdf"));
    writeManagerReport(tally, h, pdf, ReportFormat::Pdf);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    return words(pdfLayoutText(pdf));
}

TEST(ManagerReportPdf, ShowsTheFilePeriodTotalsTopProductsAndRepeatCustomers) {
    CaseTally tally;
    addAll(tally, shopCases());
    QTemporaryDir dir;
    const QString text = reportText(tally, heading(), dir);

    for (const char* expected : {
             "Garanciális ügyek – vezetői jelentés",
             "Fájl: garanciális_ügyek.gar",
             "Időszak: 2025. 03. 01. – 2025. 05. 31.",
             // each claim's count beside it, their shares on the line below
             "Összes eset 11 Csere 5 Visszavétel 2 Szervizbe átvétel 4 45% 18% 36%",
             "Ügyfelek (telefonszám szerint): 7, ebből visszatérő: 2",
             "Esetek havonta, igény szerint",
             // rank, SKU, designation, cases, then Csere, Visszavétel, Szervizbe átvétel
             "1 KAV-7 Kávéfőző Expresso 4 1 1 2",
             "2 PSZ-1 Porszívó 2 1 0 1",
             "3 VAS-20 Gőzölős vasaló 2 1 1 0",
             "06301112222 3 101 (2025. 03. 03.), 105 (2025. 04. 02.), 108 (2025. 05. 06.)",
             "06205550000 2 102 (2025. 03. 10.), 106 (2025. 04. 20.)",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\nin: " << text.toStdString();
    // Customers with one case, and the case without a phone, are not listed.
    EXPECT_FALSE(text.contains(QStringLiteral("06703334444")));
    EXPECT_FALSE(text.contains(QStringLiteral("103 (")));
    EXPECT_FALSE(text.contains(QStringLiteral("és további")));
}

TEST(ManagerReportPdf, RecordsTheDeskWouldNotHaveWrittenAreCountedAndSaidApart) {
    CaseTally tally;
    TCaseRecord noDate = testing::record({3, "06301", "A", "a", kCsere, 0});
    noDate.setDatum(std::numeric_limits<double>::quiet_NaN());
    addAll(tally, std::vector<TCaseRecord>{testing::record({1, "06301", "A", "a", kCsere, day(2025, 1, 2)}),
                                           testing::record({2, "06302", "A", "a", "csere", day(2025, 1, 3)}), noDate});
    QTemporaryDir dir;
    const QString text = reportText(tally, heading(), dir);

    EXPECT_TRUE(text.contains(QStringLiteral("Összes eset 3 Csere 2 Visszavétel 0 Szervizbe átvétel 0 Egyéb 1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dátum nélküli esetek (a havi bontásban nem szerepelnek): 1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("06301 2 1 (2025. 01. 02.), 3 (–)"))) << text.toStdString();
}

TEST(ManagerReportPdf, AnEmptyRangeSaysThereAreNoCases) {
    QTemporaryDir dir;
    const QString text = reportText(CaseTally(), {QStringLiteral("üres.gar"), std::nullopt, day(2024, 1, 31)}, dir);
    EXPECT_TRUE(text.contains(QStringLiteral("Fájl: üres.gar"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Időszak: – 2024. 01. 31."))) << text.toStdString();
    EXPECT_TRUE(text.contains(kNoCasesText)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("leggyakoribb"))) << text.toStdString();
}

TEST(ManagerReportPdf, VeryManyRepeatCustomersAreCutToThePageAndTheRestCounted) {
    CaseTally tally;
    constexpr int kCustomers = 300;
    std::vector<Case> cases;
    for (int round = 0; round < 2; ++round)
        for (int c = 0; c < kCustomers; ++c)
            cases.push_back({round * 1000 + c, QStringLiteral("0630%1").arg(c, 7, 10, QLatin1Char('0')), "A", "a",
                             kCsere, day(2025, 1, 1) + round});
    // The customer with most cases comes first, whatever their place in the file.
    for (int i = 0; i < 3; ++i)
        cases.push_back({5000 + i, QStringLiteral("06300000299"), "A", "a", kCsere, day(2025, 2, 1)});
    addAll(tally, cases);
    QTemporaryDir dir;
    const QString text = reportText(tally, {QStringLiteral("sok.gar"), std::nullopt, std::nullopt}, dir);

    EXPECT_TRUE(text.contains(QStringLiteral("Időszak: a fájl minden esete")));
    EXPECT_TRUE(text.contains(QStringLiteral("06300000299 5 299 (2025. 01. 01.)"))) << text.toStdString();
    // Every listed row is one customer; the rest are counted in the last line.
    const auto listed = text.count(QRegularExpression(QStringLiteral("0630\\d{7} 2 ")));
    EXPECT_GT(listed, 5);
    EXPECT_TRUE(text.contains(QStringLiteral("… és további %1 visszatérő ügyfél").arg(kCustomers - 1 - listed)))
        << text.toStdString();
}

TEST(ManagerReportPng, IsOneA4PageImageWithTheChartInTheClaimsColours) {
    CaseTally tally;
    addAll(tally, shopCases());
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("jelentes.png"));
    writeManagerReport(tally, heading(), png, ReportFormat::Png);

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("jelentes.png")});
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1240, 1754));  // A4 at 150 dpi
    // Each claim's colour is on the page (boxes, chart bars, product bars).
    for (std::size_t k = 0; k < kDeskClaims; ++k) {
        int pixels = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) pixels += image.pixelColor(x, y) == claimColor(k);
        EXPECT_GT(pixels, 500) << claimLabel(k).toStdString();
    }
}

TEST(ManagerReportFile, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    QTemporaryDir dir;
    for (ReportFormat format : {ReportFormat::Pdf, ReportFormat::Png}) {
        const QString path = dir.filePath(QStringLiteral("nincs-ilyen/jelentes.") +
                                          (format == ReportFormat::Pdf ? "pdf" : "png"));
        try {
            writeManagerReport(CaseTally(), heading(), path, format);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Cannot write the file \"%1\": File not found").arg(path));
        }
    }
}

TEST(ManagerReportFile, TheFormatComesFromTheNamesEnding) {
    EXPECT_EQ(reportFormatFor(QStringLiteral("jelentes.pdf")), ReportFormat::Pdf);
    EXPECT_EQ(reportFormatFor(QStringLiteral("Jelentés.png")), ReportFormat::Png);
    // The PNG writer names its file ".png"; "X.PNG" would not be the file asked for.
    EXPECT_EQ(reportFormatFor(QStringLiteral("jelentes.PNG")), std::nullopt);
    EXPECT_EQ(reportFormatFor(QStringLiteral("jelentes.txt")), std::nullopt);
    EXPECT_EQ(reportFormatFor(QStringLiteral("pdf")), std::nullopt);
}

}  // namespace
}  // namespace tamarek::manager
