#include "manager_report/month_chart.h"

#include "manager_report/report_style.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <cmath>
#include <memory>

namespace tamarek::manager {
namespace {

// The chart is laid out in its own units, ten to the millimetre, and scaled
// into its place on the page; a point is 25.4 / 72 mm.
constexpr double kChartUnitsPerMm = 10;
constexpr double kChartUnitsPerPoint = kChartUnitsPerMm * 25.4 / 72;
// More bars than this and the labels stand on end.
constexpr int kLevelLabels = 14;

struct Bucket {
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
        out.push_back({byMonth ? QStringLiteral("%1.%2").arg(yearOf(b)).arg(monthOf(b), 2, 10, QLatin1Char('0'))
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

// The scene owns the chart; painting needs both alive.
struct ChartScene {
    QGraphicsScene scene;
    QRectF area;
};

}  // namespace

bool chartShowsMonths(const std::map<MonthIndex, ClaimCounts>& months) {
    return months.empty() || months.rbegin()->first - months.begin()->first < kMaxMonthBars;
}

report::DrawingOp monthChart(const std::map<MonthIndex, ClaimCounts>& months, const QRectF& rect) {
    const std::vector<Bucket> bars = buckets(months);
    auto drawing = std::make_shared<ChartScene>();
    drawing->area = QRectF(0, 0, rect.width() / report::kDotsPerMm * kChartUnitsPerMm,
                           rect.height() / report::kDotsPerMm * kChartUnitsPerMm);

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);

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

    const QFont labels = reportFont(7, kChartUnitsPerPoint);
    auto* time = new QBarCategoryAxis;
    for (const Bucket& b : bars) time->append(b.label);
    time->setLabelsFont(labels);
    time->setLabelsColor(kInk);
    time->setGridLineVisible(false);
    if (bars.size() > kLevelLabels) time->setLabelsAngle(-90);
    chart->addAxis(time, Qt::AlignBottom);
    series->attachAxis(time);

    auto* count = new QValueAxis;
    const double step = countStep(tallest);
    count->setRange(0, std::max(step, std::ceil(static_cast<double>(tallest) / step) * step));
    count->setTickType(QValueAxis::TicksDynamic);
    count->setTickAnchor(0);
    count->setTickInterval(step);
    count->setLabelFormat(QStringLiteral("%i"));
    count->setLabelsFont(labels);
    count->setLabelsColor(kInk);
    count->setGridLineColor(kRule);
    count->setMinorGridLineVisible(false);
    chart->addAxis(count, Qt::AlignLeft);
    series->attachAxis(count);

    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(reportFont(8, kChartUnitsPerPoint));
    chart->legend()->setLabelColor(kInk);

    drawing->scene.addItem(chart);
    chart->setGeometry(drawing->area);

    return report::DrawingOp{rect, [drawing](QPainter& painter, const QRectF& target) {
                                 drawing->scene.render(&painter, target, drawing->area, Qt::IgnoreAspectRatio);
                             }};
}

}  // namespace tamarek::manager
