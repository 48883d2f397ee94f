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

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>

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
// customer three times (written three ways, once from abroad's +36),
// another twice. A phone field
// holds 13 characters.
std::vector<Case> shopCases() {
    return {
        {101, "+36 301112222", "KAV-7", QStringLiteral("Kávéfőző Expresso"), kCsere, day(2025, 3, 3)},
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

const QDateTime kMade(QDate(2026, 12, 24), QTime(9, 30));

ReportHeading heading() { return {QStringLiteral("garanciális_ügyek.gar"), day(2025, 3, 1), day(2025, 5, 31), kMade}; }
ReportHeading wholeFile(const QString& file) { return {file, std::nullopt, std::nullopt, kMade}; }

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
             "Készült: 2026. 12. 24. 09:30",
             // each box: the label, under it the count, under that the share
             "Összes eset Csere Visszavétel Szervizbe átvétel 11 5 2 4 45% 18% 36% "
             "142 890 Ft 64 950 Ft 25 980 Ft 51 960 Ft",  // and the value of their prices, 12 990 each
             "Forintban: az esetek árának összege.",
             "Ügyfelek (telefonszám szerint): 7, ebből visszatérő: 2",
             "Esetek havonta, igény szerint",
             "Esetek száma",
             "2025.03 2025.04 2025.05 Hónap (a leadás dátuma szerint)",
             // rank, SKU, designation, cases, then Csere, Visszavétel, Szervizbe átvétel
             "1 KAV-7 Kávéfőző Expresso 4 1 1 2",
             "2 PSZ-1 Porszívó 2 1 0 1",
             "3 VAS-20 Gőzölős vasaló 2 1 1 0",
             "06 30 111 2222 Kovács Dani 3 101 (2025. 03. 03.), 105 (2025. 04. 02.), 108 (2025. 05. 06.)",
             "06 20 555 0000 Kovács Dani 2 102 (2025. 03. 10.), 106 (2025. 04. 20.)",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\nin: " << text.toStdString();
    // Customers with one case, and the case without a phone, are not listed.
    EXPECT_FALSE(text.contains(QStringLiteral("06 70 333 4444")));
    EXPECT_FALSE(text.contains(QStringLiteral("103 (")));
    EXPECT_FALSE(text.contains(QStringLiteral("és további")));
}

TEST(ManagerReportPdf, RecordsTheDeskWouldNotHaveWrittenAreCountedAndSaidApart) {
    CaseTally tally;
    TCaseRecord noDate = testing::record({3, "06301", "A", "a", kCsere, 0});
    noDate.setDatum(std::numeric_limits<double>::quiet_NaN());
    noDate.setText(field::ar, QStringLiteral("ingyen"));  // no price
    addAll(tally, std::vector<TCaseRecord>{testing::record({1, "06301", "A", "a", kCsere, day(2025, 1, 2)}),
                                           testing::record({2, "06302", "A", "a", "csere", day(2025, 1, 3)}), noDate});
    QTemporaryDir dir;
    const QString text = reportText(tally, heading(), dir);

    EXPECT_TRUE(
        text.contains(QStringLiteral("Összes eset Csere Visszavétel Szervizbe átvétel Egyéb 3 2 0 0 1 67% 0% "
                                     "0% 33% 25 980 Ft 12 990 Ft 0 Ft 0 Ft 12 990 Ft")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Forintban: az esetek árának összege; 1 eset ára ismeretlen (nem összeg), ezek nem szerepelnek benne.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dátum nélküli esetek (a havi bontásban nem szerepelnek): 1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("301 Kovács Dani 2 1 (2025. 01. 02.), 3 (–)"))) << text.toStdString();
}

TEST(ManagerReportPdf, AnEmptyRangeSaysThereAreNoCases) {
    QTemporaryDir dir;
    const QString text = reportText(CaseTally(), {QStringLiteral("üres.gar"), std::nullopt, day(2024, 1, 31), kMade},
                                    dir);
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
    const QString text = reportText(tally, wholeFile(QStringLiteral("sok.gar")), dir);

    // Without a period, the first and the last case's day.
    EXPECT_TRUE(text.contains(QStringLiteral("Időszak: a fájl minden esete, 2025. 01. 01. – 2025. 02. 01.")));
    EXPECT_TRUE(text.contains(QStringLiteral("06 30 000 0299 Kovács Dani 5 299 (2025. 01. 01.)")))
        << text.toStdString();
    // Every listed row is one customer; the rest are counted in the last line.
    const auto listed = text.count(QRegularExpression(QStringLiteral("06 30 \\d{3} \\d{4} Kovács Dani 2 ")));
    EXPECT_GT(listed, 5);
    EXPECT_TRUE(text.contains(QStringLiteral("… és további %1 visszatérő ügyfél").arg(kCustomers - 1 - listed)))
        << text.toStdString();
}

// The words of the report's PDF, with their boxes.
std::vector<report::testing::PdfWord> reportWords(const CaseTally& tally, const QTemporaryDir& dir) {
    const QString pdf = dir.filePath(QStringLiteral("jelentes.pdf"));
    writeManagerReport(tally, wholeFile(QStringLiteral("g.gar")), pdf, ReportFormat::Pdf);
    return report::testing::pdfWords(pdf);
}

// No "…" but the page's own ("… és még 3", "… és további 5"), and no "⋮".
void expectNothingCut(const QString& text) {
    QString rest = text;
    rest.remove(QStringLiteral("… és még")).remove(QStringLiteral("… és további"));
    EXPECT_FALSE(rest.contains(QStringLiteral("…"))) << text.toStdString();
    EXPECT_FALSE(rest.contains(QStringLiteral("⋮"))) << text.toStdString();
}

TEST(ManagerReportPdf, EveryMonthLabelOrAnEvenlyThinnedSetOfThemIsWrittenWhole) {
    struct Span {
        int months;
        int widestStep;  // the thinning allowed at most
    };
    for (const Span span : {Span{10, 1}, Span{14, 1}, Span{24, 2}, Span{44, 6}, Span{46, 6}, Span{48, 6}}) {
        CaseTally tally;
        for (int m = 0; m < span.months; ++m)
            tally.add(testing::record({m, "1", "A", "a", kCsere, day(2024 + m / 12, m % 12 + 1, 5)}).view());
        QTemporaryDir dir;
        const QString text = reportText(tally, wholeFile(QStringLiteral("g.gar")), dir);
        expectNothingCut(text);
        QStringList labels;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("\\b(\\d{4})\\.(\\d{2})\\b")).globalMatch(text))
            labels << m.captured(0);
        ASSERT_GE(labels.size(), 2) << span.months << " months: " << text.toStdString();
        const int step = labels[1].mid(5).toInt() - labels[0].mid(5).toInt() +
                         12 * (labels[1].left(4).toInt() - labels[0].left(4).toInt());
        EXPECT_LE(step, span.widestStep) << span.months;
        QStringList expected;
        for (int m = 0; m < span.months; ++m)
            if (m % step == 0)
                expected << QStringLiteral("%1.%2").arg(2024 + m / 12).arg(m % 12 + 1, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(labels, expected) << span.months << " months";
    }
    // Beyond four years, one bar a year, each labelled.
    CaseTally years;
    for (int y = 2015; y < 2026; ++y) years.add(testing::record({y, "1", "A", "a", kCsere, day(y, 6, 1)}).view());
    QTemporaryDir dir;
    const QString text = reportText(years, wholeFile(QStringLiteral("g.gar")), dir);
    EXPECT_TRUE(text.contains(QStringLiteral("2015 2016 2017 2018 2019 2020 2021 2022 2023 2024 2025 Év")))
        << text.toStdString();
}

TEST(ManagerReportPdf, AMillionCasesWithOddClaimsKeepTheTotalLargestAndNoTextTouchesAnother) {
    CaseTally tally;
    const TCaseRecord cases[] = {
        testing::record({1, "06301111111", "SKU-1", "a", kCsere, day(2025, 1, 2)}),
        testing::record({2, "06301111112", "SKU-2", "a", kVissza, day(2025, 2, 2)}),
        testing::record({3, "06301111113", "SKU-3", "a", kSzerviz, day(2025, 3, 2)}),
        testing::record({4, "06301111114", "SKU-4", "a", QStringLiteral("csere"), day(2025, 4, 2)}),
    };
    // 329 994 of each claim the desk writes, 4 018 others (0.4%).
    for (int i = 0; i < 1000000; ++i) tally.add(cases[i < 4018 ? 3 : i % 3].view());
    QTemporaryDir dir;
    const QString text = reportText(tally, wholeFile(QStringLiteral("g.gar")), dir);
    EXPECT_TRUE(
        text.contains(QStringLiteral("Összes eset Csere Visszavétel Szervizbe átvétel Egyéb 1 000 000 331 994 331 994 "
                                     "331 994 4 018 33% 33% 33% <1%")))
        << text.toStdString();
    expectNothingCut(text);
    // The axis counts as a Hungarian writes them.
    EXPECT_TRUE(text.contains(QStringLiteral("200 000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d{4}0 ")))) << text.toStdString();

    const std::vector<report::testing::PdfWord> words = reportWords(tally, dir);
    ASSERT_FALSE(words.empty());
    // The count axis's title stands on end: its box is tall for its size.
    auto upright = [](const report::testing::PdfWord& w) {
        return w.text.size() == 1 || w.box.width() > w.box.height();
    };
    double tallest = 0;
    for (const auto& w : words)
        if (upright(w)) tallest = std::max(tallest, w.box.height());
    QStringList largest;
    for (const auto& w : words)
        if (upright(w) && w.box.height() > tallest - 0.01) largest << w.text;
    EXPECT_EQ(largest, (QStringList{"1", "000", "000"}));
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            EXPECT_FALSE(words[i].box.adjusted(0.2, 0.2, -0.2, -0.2).intersects(words[j].box))
                << words[i].text.toStdString() << " touches " << words[j].text.toStdString();
}

TEST(ManagerReportPdf, LongSkusDesignationsAndLargeCountsAreWrittenWhole) {
    CaseTally tally;
    const QString designation = QStringLiteral("Hűtőszekrény kombinált ÁÉÍÓÖŐÚ");  // 30 characters
    for (int p = 0; p < 10; ++p) {
        const TCaseRecord r = testing::record({p, "1",
                                               QStringLiteral("HŰTŐ-%1-ŐSZ-ÁÉÍ").arg(p, 2, 10, QLatin1Char('0')),
                                               designation, p % 2 ? kVissza : kSzerviz, day(2025, 1, 1)});
        for (int i = 0; i < (p == 0 ? 177554 : 10 + p); ++i) tally.add(r.view());
    }
    QTemporaryDir dir;
    const QString text = reportText(tally, wholeFile(QStringLiteral("g.gar")), dir);
    expectNothingCut(text);
    EXPECT_TRUE(
        text.contains(QStringLiteral("1 HŰTŐ-00-ŐSZ-ÁÉÍ ") + designation + QStringLiteral(" 177 554 0 0 177 554")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10 HŰTŐ-01-ŐSZ-ÁÉÍ ") + designation + QStringLiteral(" 11 0 11 0")))
        << text.toStdString();
}

// The chart as the PNG shows it, found by the words of the PDF of the same
// page: the bars standing on the count axis's "0", each with the height of
// each claim in it, bottom to top, and the words of the chart's part of the
// page (between the section's title and the time axis's title).
struct ChartBar {
    double centre = 0;                                  // points from the page's left
    std::vector<std::pair<std::size_t, double>> parts;  // claim, height in points, bottom first
    double height() const {
        double h = 0;
        for (const auto& p : parts) h += p.second;
        return h;
    }
};
struct ChartOnPage {
    std::vector<ChartBar> bars;
    double baseline = 0;  // the "0" label's middle, points from the top
    std::vector<report::testing::PdfWord> words;
};

ChartOnPage chartOnPage(const CaseTally& tally, const QTemporaryDir& dir) {
    constexpr double kPxPerPt = kPngDotsPerInch / 72.0;
    ChartOnPage chart;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf")), png = dir.filePath(QStringLiteral("chart.png"));
    writeManagerReport(tally, wholeFile(QStringLiteral("g.gar")), pdf, ReportFormat::Pdf);
    writeManagerReport(tally, wholeFile(QStringLiteral("g.gar")), png, ReportFormat::Png);
    const std::vector<report::testing::PdfWord> all = report::testing::pdfWords(pdf);
    double top = -1, bottom = -1;
    for (const auto& w : all) {
        if (w.text == QStringLiteral("havonta,") || w.text == QStringLiteral("évenként,")) top = w.box.bottom();
        if (w.text == QStringLiteral("Hónap") || w.text == QStringLiteral("Év")) bottom = w.box.top();
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, top);
    for (const auto& w : all)
        if (w.box.top() > top && w.box.bottom() < bottom + 1) chart.words.push_back(w);
    for (const auto& w : chart.words)
        if (w.text == QStringLiteral("0")) chart.baseline = w.box.center().y();
    EXPECT_GT(chart.baseline, 0);

    const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    auto claimAt = [&](int x, int y) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < kClaimKinds; ++k)
            if (image.pixelColor(x, y) == claimColor(k)) return k;
        return std::nullopt;
    };
    // Two pixels above the baseline, clear of the lines' edges.
    const int row = static_cast<int>(std::lround(chart.baseline * kPxPerPt)) - 2;
    for (int x = 0; x < image.width();) {
        if (!claimAt(x, row)) {
            ++x;
            continue;
        }
        int end = x;
        while (end < image.width() && claimAt(end, row)) ++end;
        const int middle = (x + end) / 2;
        ChartBar bar;
        bar.centre = (x + end) / 2.0 / kPxPerPt;
        // Up the middle column, claim by claim; a part's antialiased edge
        // counts half to either side.
        int y = row + 2;
        std::optional<std::size_t> k;
        while (y > 0 && (k = claimAt(middle, y - 1)) == std::nullopt) --y;  // the axis line under the bars
        while (y > 0 && (k = claimAt(middle, y - 1))) {
            int length = 0;
            while (y > 0 && claimAt(middle, y - 1) == k) --y, ++length;
            int blend = 0;
            while (y > 0 && !claimAt(middle, y - 1) && image.pixelColor(middle, y - 1) != Qt::white &&
                   image.pixelColor(middle, y - 1) != kRule && blend < 3)
                --y, ++blend;
            bar.parts.emplace_back(*k, (length + blend) / kPxPerPt);
        }
        chart.bars.push_back(bar);
        x = end;
    }
    return chart;
}

const report::testing::PdfWord* wordOf(const ChartOnPage& chart, const QString& text) {
    for (const auto& w : chart.words)
        if (w.text == text) return &w;
    return nullptr;
}

// The words on the first line under the section's title: the legend.
QStringList legendOf(const ChartOnPage& chart) {
    double first = std::numeric_limits<double>::max();
    for (const auto& w : chart.words) first = std::min(first, w.box.top());
    QStringList legend;
    for (const auto& w : chart.words)
        if (std::abs(w.box.top() - first) < 1) legend << w.text;
    return legend;
}

TEST(ManagerReportChart, BarsStackEachClaimInProportionOverTheirLabelsAndAMonthWithoutCasesHasNone) {
    struct Month {
        int year, month;
        std::array<int, kClaimKinds> counts;  // Csere, Visszavétel, Szervizbe átvétel, other
    };
    struct Row {
        const char* what;
        std::vector<Month> months;
        QString barLabels;   // the labels of the bars with cases, left to right
        QString emptyLabel;  // a label with no bar over it
        QStringList counts;  // the count axis
        QStringList legend;
    };
    const QStringList desks = {"Csere", "Visszavétel", "Szervizbe", "átvétel"};
    const Row rows[] = {
        {"months, one without cases, one with a claim the desk does not write",
         {{2025, 1, {30, 25, 0, 0}}, {2025, 3, {0, 0, 60, 0}}, {2025, 4, {10, 10, 10, 6}}},
         "2025.01 2025.03 2025.04",
         "2025.02",
         {"0", "10", "20", "30", "40", "50", "60"},
         desks + QStringList{"Egyéb"}},
        {"years, one without cases, one claim only",
         {{2015, 6, {1200, 0, 0, 0}}, {2016, 6, {1800, 0, 0, 0}}, {2020, 2, {400, 0, 0, 0}}},
         "2015 2016 2020",
         "2017",
         {"0", "500", "1 000", "1 500", "2 000"},
         desks},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CaseTally tally;
        int serial = 0;
        const QString claims[] = {kCsere, kVissza, kSzerviz, QStringLiteral("csere")};
        for (const Month& m : row.months)
            for (std::size_t k = 0; k < kClaimKinds; ++k)
                for (int i = 0; i < m.counts[k]; ++i)
                    tally.add(testing::record({++serial, "1", "A", "a", claims[k], day(m.year, m.month, 10)}).view());
        QTemporaryDir dir;
        const ChartOnPage chart = chartOnPage(tally, dir);

        EXPECT_EQ(legendOf(chart), row.legend);
        ASSERT_FALSE(chart.bars.empty());

        // The count axis, left of the bars and above the time axis, line by
        // line from the bottom up, each line with its middle.
        std::map<double, QString, std::greater<>> axis;
        for (const auto& w : chart.words)
            if (w.box.right() < chart.bars.front().centre - 3 && w.box.top() < chart.baseline + 3 &&
                w.text.front().isDigit()) {
                QString& line = axis[std::round(w.box.center().y() * 4) / 4];
                line = line.isEmpty() ? w.text : line + QLatin1Char(' ') + w.text;
            }
        QStringList counts;
        for (const auto& [y, line] : axis) counts << line;
        EXPECT_EQ(counts, row.counts);
        ASSERT_FALSE(axis.empty());
        // What one case is worth: the height of the top label over the "0".
        const double topCount = QString(axis.rbegin()->second).remove(QLatin1Char(' ')).toDouble();
        const double perCase = (chart.baseline - axis.rbegin()->first) / topCount;
        ASSERT_GT(perCase, 0);

        const QStringList labels = row.barLabels.split(QLatin1Char(' '));
        ASSERT_EQ(chart.bars.size(), static_cast<std::size_t>(labels.size()));
        for (std::size_t b = 0; b < chart.bars.size(); ++b) {
            const ChartBar& bar = chart.bars[b];
            // Under its label, whose middle it shares.
            const auto* label = wordOf(chart, labels[static_cast<qsizetype>(b)]);
            ASSERT_NE(label, nullptr) << labels[static_cast<qsizetype>(b)].toStdString();
            EXPECT_NEAR(bar.centre, label->box.center().x(), 1.0) << label->text.toStdString();
            // Its claims bottom up in the legend's order, each as tall as its
            // cases on the count axis.
            std::vector<std::pair<std::size_t, int>> expected;
            for (std::size_t k = 0; k < kClaimKinds; ++k)
                if (row.months[b].counts[k] > 0) expected.emplace_back(k, row.months[b].counts[k]);
            ASSERT_EQ(bar.parts.size(), expected.size()) << label->text.toStdString();
            for (std::size_t p = 0; p < expected.size(); ++p) {
                EXPECT_EQ(bar.parts[p].first, expected[p].first) << label->text.toStdString();
                EXPECT_NEAR(bar.parts[p].second, expected[p].second * perCase, 1.0) << label->text.toStdString();
            }
        }
        // The month or year without cases is named, with no bar over it: the
        // bars after it keep their places.
        const auto* empty = wordOf(chart, row.emptyLabel);
        ASSERT_NE(empty, nullptr);
        for (const ChartBar& bar : chart.bars) EXPECT_GT(std::abs(bar.centre - empty->box.center().x()), 5);
    }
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
