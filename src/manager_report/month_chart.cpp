#include "manager_report/month_chart.h"

#include "manager_report/report_style.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tamarek::manager {
namespace {

using report::LineOp;
using report::RectOp;
using report::TextOp;

constexpr double kPixelsPerPoint = report::kDotsPerInch / 72;
// The chart's parts, in millimetres: the legend's line on top, the plot
// under it, the count axis's title and labels to its left.
constexpr double kLegendMiddleMm = 3;
constexpr double kPlotTopMm = 7.5;
constexpr double kPlotBelowMm = 1.6;  // under the plot, for the time axis's ticks
constexpr double kTitleLeftMm = 0.2;
constexpr double kTitleToLabelsMm = 0.85;
constexpr double kLabelsToPlotMm = 0.55;
constexpr double kTickMm = 0.5;
constexpr double kLineMm = 0.1;  // gridlines, axes, the bars' and the markers' edges
constexpr double kMarkerMm = 1.7;
constexpr double kMarkerToLabelMm = 0.5;
constexpr double kLegendItemsApartMm = 0.9;
constexpr double kBarWidth = 0.7;  // of a bar's place
const QColor kAxis(0xd6, 0xd6, 0xd6);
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
std::int64_t countStep(std::int64_t tallest) {
    double step = 1;
    while (static_cast<double>(tallest) / step > 6) {
        for (double f : {2.0, 2.5, 2.0}) {
            step *= f;
            if (static_cast<double>(tallest) / step <= 6) break;
        }
    }
    return static_cast<std::int64_t>(step);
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

// A Hungarian writes "60 000".
QString countText(std::int64_t n) { return QLocale(QLocale::Hungarian).toString(static_cast<qlonglong>(n)); }

// The baseline that centres a line of `fm` on `middle`.
double centredBaseline(const QFontMetricsF& fm, double middle) { return middle + (fm.ascent() - fm.descent()) / 2; }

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
    std::vector<report::PageOp> ops;
    // The chart above, the time axis's labels and title below it.
    const QRectF chartRect(rect.x(), rect.y(), rect.width(),
                           rect.height() - dots(kLabelGapMm + kLabelLineMm + kTitleLineMm));

    std::int64_t tallest = 0;
    for (const Bucket& b : bars) tallest = std::max(tallest, total(b.counts));
    const std::int64_t step = countStep(tallest);
    const std::int64_t top = std::max<std::int64_t>(step, (tallest + step - 1) / step * step);

    // The count axis's labels decide where the plot begins.
    const QFont axisFont = reportFont(7, kPixelsPerPoint);
    const QFontMetricsF axisFm(axisFont);
    std::vector<std::pair<std::int64_t, QString>> ticks;
    double widestCount = 0;
    for (std::int64_t v = 0; v <= top; v += step) {
        ticks.emplace_back(v, countText(v));
        widestCount = std::max(widestCount, axisFm.horizontalAdvance(ticks.back().second));
    }
    const QFont titleFont = reportFont(7, kPixelsPerPoint);
    const QFontMetricsF titleFm(titleFont);
    const double labelsRight = chartRect.left() + dots(kTitleLeftMm + kTitleToLabelsMm) + titleFm.height() +
                               widestCount;
    const QRectF plot(QPointF(labelsRight + dots(kLabelsToPlotMm), chartRect.top() + dots(kPlotTopMm)),
                      QPointF(chartRect.right(), chartRect.bottom() - dots(kPlotBelowMm)));
    auto yOf = [&](double count) { return plot.bottom() - count / static_cast<double>(top) * plot.height(); };
    const double barDots = bars.empty() ? 0 : plot.width() / static_cast<double>(bars.size());

    // Gridlines, with the count at each; the axes' lines and ticks.
    const QPen grid(kRule, dots(kLineMm)), axis(kAxis, dots(kLineMm));
    TextOp countLabels{axisFont, kInk, {}};
    for (const auto& [v, text] : ticks) {
        const double y = yOf(static_cast<double>(v));
        ops.push_back(LineOp{QLineF(plot.left(), y, plot.right(), y), grid});
        ops.push_back(LineOp{QLineF(plot.left() - dots(kTickMm), y, plot.left(), y), axis});
        countLabels.runs.push_back(
            {QPointF(labelsRight - axisFm.horizontalAdvance(text), centredBaseline(axisFm, y)), text});
    }
    ops.push_back(std::move(countLabels));
    ops.push_back(LineOp{QLineF(plot.left(), plot.top(), plot.left(), plot.bottom() + dots(kTickMm)), axis});
    ops.push_back(LineOp{QLineF(plot.left(), plot.bottom(), plot.right(), plot.bottom()), axis});
    for (std::size_t i = 1; i <= bars.size(); ++i) {
        const double x = plot.left() + static_cast<double>(i) * barDots;
        ops.push_back(LineOp{QLineF(x, plot.bottom(), x, plot.bottom() + dots(kTickMm)), axis});
    }

    // The count axis's title, standing on end, along the plot's middle.
    const QString countTitle = QStringLiteral("Esetek száma");
    const QPointF titleAt(chartRect.left() + dots(kTitleLeftMm) + titleFm.ascent(), plot.center().y());
    ops.push_back(report::DrawingOp{chartRect, [=](QPainter& painter, const QRectF&) {
                                        painter.translate(titleAt);
                                        painter.rotate(-90);
                                        painter.setFont(titleFont);
                                        painter.setPen(kMutedInk);
                                        painter.drawText(QPointF(-titleFm.horizontalAdvance(countTitle) / 2, 0),
                                                         countTitle);
                                    }});

    // The bars, each claim on the one before, in the order of the legend.
    // A claim a bar has none of leaves no sliver, and a month without cases
    // no bar.
    std::array<bool, kClaimKinds> shown{};
    for (std::size_t k = 0; k < kClaimKinds; ++k)
        shown[k] = k != kOtherClaim ||
                   std::any_of(bars.begin(), bars.end(), [k](const Bucket& b) { return b.counts[k] > 0; });
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double left = plot.left() + (static_cast<double>(i) + (1 - kBarWidth) / 2) * barDots;
        std::int64_t below = 0;
        for (std::size_t k = 0; k < kClaimKinds; ++k) {
            const std::int64_t n = bars[i].counts[k];
            if (n == 0) continue;
            const double bottom = yOf(static_cast<double>(below)), upTo = yOf(static_cast<double>(below + n));
            ops.push_back(RectOp{QRectF(QPointF(left, upTo), QPointF(left + kBarWidth * barDots, bottom)),
                                 QPen(claimColor(k), dots(kLineMm)), QBrush(claimColor(k))});
            below += n;
        }
    }

    // The legend, centred over the chart: "Egyéb" only where the file has
    // such cases.
    const QFont legendFont = reportFont(8, kPixelsPerPoint);
    const QFontMetricsF legendFm(legendFont);
    double legendWidth = -dots(kLegendItemsApartMm);
    for (std::size_t k = 0; k < kClaimKinds; ++k)
        if (shown[k])
            legendWidth += dots(kMarkerMm + kMarkerToLabelMm + kLegendItemsApartMm) +
                           legendFm.horizontalAdvance(claimLabel(k));
    double x = chartRect.center().x() - legendWidth / 2;
    const double middle = chartRect.top() + dots(kLegendMiddleMm);
    TextOp legend{legendFont, kInk, {}};
    for (std::size_t k = 0; k < kClaimKinds; ++k) {
        if (!shown[k]) continue;
        ops.push_back(RectOp{QRectF(x, middle - dots(kMarkerMm) / 2, dots(kMarkerMm), dots(kMarkerMm)),
                             QPen(kInk, dots(kLineMm)), QBrush(claimColor(k))});
        x += dots(kMarkerMm + kMarkerToLabelMm);
        legend.runs.push_back({QPointF(x, centredBaseline(legendFm, middle)), claimLabel(k)});
        x += legendFm.horizontalAdvance(claimLabel(k)) + dots(kLegendItemsApartMm);
    }
    ops.push_back(std::move(legend));

    // The bars' labels, centred under their bars, every `every`th of them.
    const QFont labelFont = reportFont(7, kPixelsPerPoint);
    const QFontMetricsF fm(labelFont);
    double widest = 0;
    for (const Bucket& b : bars) widest = std::max(widest, fm.horizontalAdvance(b.label));
    const int every = labelStep(byMonth, widest, barDots);
    const double baseline = chartRect.bottom() + dots(kLabelGapMm) + fm.ascent();
    TextOp labels{labelFont, kInk, {}};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int place = byMonth ? monthOf(bars[i].number) - 1 : bars[i].number;
        if (place % every != 0) continue;
        const double width = fm.horizontalAdvance(bars[i].label);
        const double centre = plot.left() + (static_cast<double>(i) + 0.5) * barDots;
        const double at = std::clamp(centre - width / 2, rect.left(), rect.right() - width);
        labels.runs.push_back({QPointF(at, baseline), bars[i].label});
    }
    ops.push_back(std::move(labels));

    const QString title = byMonth ? QStringLiteral("Hónap (a leadás dátuma szerint)")
                                  : QStringLiteral("Év (a leadás dátuma szerint)");
    ops.push_back(
        TextOp{titleFont,
               kMutedInk,
               {{QPointF(plot.center().x() - titleFm.horizontalAdvance(title) / 2, rect.bottom() - titleFm.descent()),
                 title}}});
    return ops;
}

}  // namespace tamarek::manager
