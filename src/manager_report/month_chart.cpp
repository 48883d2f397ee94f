#include "manager_report/month_chart.h"

#include "manager_report/report_style.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLocale>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tamarek::manager {
namespace {

// The chart is laid out in its own units, ten to the millimetre, and scaled
// into its place on the page; a point is 25.4 / 72 mm.
constexpr double kChartUnitsPerMm = 10;
constexpr double kChartUnitsPerPoint = kChartUnitsPerMm * 25.4 / 72;
constexpr double kPagePixelsPerPoint = report::kDotsPerInch / 72;
// Under the chart: the bars' labels, then the axis's title.
constexpr double kLabelGapMm = 1.8;
constexpr double kLabelLineMm = 3.6;
constexpr double kTitleLineMm = 4;
// At least this much between two labels.
constexpr double kLabelSpacingMm = 2;

double dots(double mm) { return mm * report::kDotsPerMm; }

struct Bucket {
    int number;  // the month index, or the year
    QString label;
    ClaimCounts counts{};
};

std::vector<Bucket> buckets(const std::map<MonthIndex, ClaimCounts>& months) {
    std::vector<Bucket> out;
    if (months.empty()) return out;
    const bool byMonth = chartShowsMonths(months);
    const MonthIndex first = months.begin()->first, last = months.rbegin()->first;
    const int from = byMonth ? first : yearOf(first), to = byMonth ? last : yearOf(last);
    for (int b = from; b <= to; ++b)
        out.push_back({b,
                       byMonth ? QStringLiteral("%1.%2").arg(yearOf(b)).arg(monthOf(b), 2, 10, QLatin1Char('0'))
                               : QString::number(b),
                       {}});
    for (const auto& [month, counts] : months)
        addCounts(out[static_cast<std::size_t>((byMonth ? month : yearOf(month)) - from)].counts, counts);
    return out;
}

// A round step for the count axis: 1, 2 or 5 times a power of ten, about
// five steps to the tallest bar, never a fraction of a case.
double countStep(std::int64_t tallest) {
    double step = 1;
    while (tallest / step > 6) {
        for (double f : {2.0, 2.5, 2.0}) {
            step *= f;
            if (tallest / step <= 6) break;
        }
    }
    return step;
}

// Every how many bars a label stands, so that none touches the next: months
// in steps that keep to the calendar (January is always named), years in
// 1, 2, 5, 10, 20, ...
int labelStep(bool byMonth, double widestLabelDots, double barDots) {
    auto fits = [&](int step) { return widestLabelDots + dots(kLabelSpacingMm) <= step * barDots; };
    if (byMonth) {
        for (int step : {1, 2, 3, 6}) {
            if (fits(step)) return step;
        }
        return 12;
    }
    for (int step = 1;; step *= 10) {
        for (int f : {1, 2, 5}) {
            if (fits(step * f) || step * f >= 10000) return step * f;
        }
    }
}

// The scene owns the chart; painting needs both alive.
struct ChartScene {
    QGraphicsScene scene;
    QRectF area;
};

}  // namespace

bool chartShowsMonths(const std::map<MonthIndex, ClaimCounts>& months) {
    return months.empty() || months.rbegin()->first - months.begin()->first < kMaxMonthBars;
}

std::vector<QString> barLabels(const std::map<MonthIndex, ClaimCounts>& months) {
    std::vector<QString> labels;
    for (const Bucket& b : buckets(months)) labels.push_back(b.label);
    return labels;
}

std::vector<report::PageOp> monthChart(const std::map<MonthIndex, ClaimCounts>& months, const QRectF& rect) {
    const std::vector<Bucket> bars = buckets(months);
    const bool byMonth = chartShowsMonths(months);
    // The chart above, the time axis's labels and title below it.
    const QRectF chartRect(rect.x(), rect.y(), rect.width(),
                           rect.height() - dots(kLabelGapMm + kLabelLineMm + kTitleLineMm));
    auto drawing = std::make_shared<ChartScene>();
    const double unitsPerDot = kChartUnitsPerMm / report::kDotsPerMm;
    drawing->area = QRectF(0, 0, chartRect.width() * unitsPerDot, chartRect.height() * unitsPerDot);

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setLocale(QLocale(QLocale::Hungarian));
    chart->setLocalizeNumbers(true);  // "60 000"

    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.7);
    std::int64_t tallest = 0;
    for (const Bucket& b : bars) tallest = std::max(tallest, total(b.counts));
    for (std::size_t k = 0; k < kClaimKinds; ++k) {
        const bool any = std::any_of(bars.begin(), bars.end(), [k](const Bucket& b) { return b.counts[k] > 0; });
        if (k == kOtherClaim && !any) continue;  // "Egyéb" only where the file has such cases
        auto* set = new QBarSet(claimLabel(k));
        set->setColor(claimColor(k));
        set->setBorderColor(claimColor(k));
        for (const Bucket& b : bars) set->append(static_cast<double>(b.counts[k]));
        series->append(set);
    }
    chart->addSeries(series);

    const QFont chartLabels = reportFont(7, kChartUnitsPerPoint);
    auto* time = new QBarCategoryAxis;
    for (const Bucket& b : bars) time->append(b.label);
    time->setLabelsVisible(false);  // the page writes them, below
    time->setGridLineVisible(false);
    chart->addAxis(time, Qt::AlignBottom);
    series->attachAxis(time);

    auto* count = new QValueAxis;
    const double step = countStep(tallest);
    count->setRange(0, std::max(step, std::ceil(static_cast<double>(tallest) / step) * step));
    count->setTickType(QValueAxis::TicksDynamic);
    count->setTickAnchor(0);
    count->setTickInterval(step);
    // Qt groups the thousands of a localised "%.0f" (and writes no label at
    // all for a localised "%i").
    count->setLabelFormat(QStringLiteral("%.0f"));
    count->setLabelsFont(chartLabels);
    count->setLabelsColor(kInk);
    count->setGridLineColor(kRule);
    count->setMinorGridLineVisible(false);
    count->setTitleText(QStringLiteral("Esetek száma"));
    count->setTitleFont(reportFont(7, kChartUnitsPerPoint));
    count->setTitleBrush(kMutedInk);
    chart->addAxis(count, Qt::AlignLeft);
    series->attachAxis(count);

    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(reportFont(8, kChartUnitsPerPoint));
    chart->legend()->setLabelColor(kInk);

    drawing->scene.addItem(chart);
    chart->setGeometry(drawing->area);
    chart->layout()->activate();  // places the plot area now, for the labels below

    std::vector<report::PageOp> ops;
    ops.push_back(report::DrawingOp{chartRect, [drawing](QPainter& painter, const QRectF& target) {
                                        drawing->scene.render(&painter, target, drawing->area, Qt::IgnoreAspectRatio);
                                    }});

    // The bars' labels, centred under their bars, every `every`th of them.
    const QRectF plot = chart->plotArea();
    const double plotLeft = chartRect.x() + plot.left() / unitsPerDot;
    const double barDots = bars.empty() ? 0 : plot.width() / unitsPerDot / static_cast<double>(bars.size());
    const QFont labelFont = reportFont(7, kPagePixelsPerPoint);
    const QFontMetricsF fm(labelFont);
    double widest = 0;
    for (const Bucket& b : bars) widest = std::max(widest, fm.horizontalAdvance(b.label));
    const int every = labelStep(byMonth, widest, barDots);
    const double baseline = chartRect.bottom() + dots(kLabelGapMm) + fm.ascent();
    report::TextOp labels{labelFont, kInk, {}};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int place = byMonth ? monthOf(bars[i].number) - 1 : bars[i].number;
        if (place % every != 0) continue;
        const double width = fm.horizontalAdvance(bars[i].label);
        const double centre = plotLeft + (static_cast<double>(i) + 0.5) * barDots;
        const double x = std::clamp(centre - width / 2, rect.left(), rect.right() - width);
        labels.runs.push_back({QPointF(x, baseline), bars[i].label});
    }
    ops.push_back(std::move(labels));

    const QFont titleFont = reportFont(7, kPagePixelsPerPoint);
    const QString title = byMonth ? QStringLiteral("Hónap (a leadás dátuma szerint)")
                                  : QStringLiteral("Év (a leadás dátuma szerint)");
    const double titleX = plotLeft + plot.width() / unitsPerDot / 2 -
                          QFontMetricsF(titleFont).horizontalAdvance(title) / 2;
    ops.push_back(report::TextOp{
        titleFont, kMutedInk, {{QPointF(titleX, rect.bottom() - QFontMetricsF(titleFont).descent()), title}}});
    return ops;
}

}  // namespace tamarek::manager
