#include "manager_report/report_page.h"

#include "casetext/convert.h"
#include "manager_report/month_chart.h"
#include "manager_report/report_style.h"

#include <QFontMetricsF>
#include <QLocale>

#include <cmath>

namespace tamarek::manager {
namespace {

using report::LineOp;
using report::RectOp;
using report::RenderedPage;
using report::TextOp;
using report::TextRun;

constexpr double kPixelsPerPoint = report::kDotsPerInch / 72;
constexpr double kMarginMm = 15;
constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kContentMm = kPageWidthMm - 2 * kMarginMm;
constexpr double kRowMm = 5;
constexpr double kChartMm = 66;

double dots(double mm) { return mm * report::kDotsPerMm; }

const ShortDateFormat kHungarianDate{QStringLiteral("yyyy. MM. dd."), QLatin1Char('.')};

QString count(std::int64_t n) { return QLocale(QLocale::Hungarian).toString(static_cast<qlonglong>(n)); }

// Places text, shapes and rules on the page, top to bottom, in millimetres.
class PageWriter {
public:
    explicit PageWriter(RenderedPage& page) : page_(page) {}

    double y = kMarginMm;  // where the next thing goes

    // One line of text on a baseline, from x or up to x + width (right
    // aligned), cut with "…" when it does not fit the width.
    void textAt(double xMm, double baselineMm, double widthMm, const QString& text, const QFont& font,
                const QColor& color, Qt::Alignment align = Qt::AlignLeft) {
        const QFontMetricsF fm(font);
        const QString shown = fm.elidedText(text, Qt::ElideRight, dots(widthMm));
        if (shown.isEmpty()) return;
        const double spare = dots(widthMm) - fm.horizontalAdvance(shown);
        double x = dots(xMm);
        if (align & Qt::AlignRight) x += spare;
        if (align & Qt::AlignHCenter) x += spare / 2;
        page_.ops.push_back(TextOp{font, color, {TextRun{QPointF(x, dots(baselineMm)), shown}}});
    }
    // The same, vertically centred in the box.
    void text(const QRectF& boxMm, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment align = Qt::AlignLeft) {
        const QFontMetricsF fm(font);
        const double baseline = dots(boxMm.top()) + (dots(boxMm.height()) - fm.height()) / 2 + fm.ascent();
        textAt(boxMm.left(), baseline / report::kDotsPerMm, boxMm.width(), text, font, color, align);
    }
    // A line of text across the page at y, then y moves below it.
    void line(const QString& text, const QFont& font, const QColor& color, double heightMm) {
        this->text(QRectF(kMarginMm, y, kContentMm, heightMm), text, font, color);
        y += heightMm;
    }
    void fill(const QRectF& boxMm, const QColor& color) {
        page_.ops.push_back(RectOp{QRectF(dots(boxMm.x()), dots(boxMm.y()), dots(boxMm.width()), dots(boxMm.height())),
                                   QPen(Qt::NoPen), QBrush(color)});
    }
    void rule(double atMm) {
        page_.ops.push_back(LineOp{QLineF(dots(kMarginMm), dots(atMm), dots(kMarginMm + kContentMm), dots(atMm)),
                                   QPen(kRule, dots(0.3))});
    }
    void section(const QString& title) {
        y += 3;
        line(title, reportFont(11, kPixelsPerPoint, true), kInk, 6);
        y += 1;
    }
    void add(report::PageOp op) { page_.ops.push_back(std::move(op)); }

private:
    RenderedPage& page_;
};

QFont body() { return reportFont(8, kPixelsPerPoint); }
QFont bodyBold() { return reportFont(8, kPixelsPerPoint, true); }

QString periodText(const ReportHeading& h) {
    if (!h.from && !h.to) return QStringLiteral("a fájl minden esete");
    return QStringLiteral("%1 – %2")
        .arg(h.from ? reportDate(*h.from) : QString(), h.to ? reportDate(*h.to) : QString())
        .trimmed();
}

void writeHeading(PageWriter& w, const ReportHeading& h) {
    w.line(QStringLiteral("Garanciális ügyek – vezetői jelentés"), reportFont(16, kPixelsPerPoint, true), kInk, 9);
    w.y += 1;
    w.line(QStringLiteral("Fájl: ") + h.file, reportFont(9, kPixelsPerPoint), kInk, 5);
    w.line(QStringLiteral("Időszak: ") + periodText(h), reportFont(9, kPixelsPerPoint), kInk, 5);
    w.y += 2;
    w.rule(w.y);
    w.y += 2;
}

// The total and one box per claim, each with its share of the cases.
void writeTotals(PageWriter& w, const CaseTally& t) {
    std::vector<std::size_t> kinds;
    for (std::size_t k = 0; k < kClaimKinds; ++k)
        if (k < kDeskClaims || t.claims()[k] > 0) kinds.push_back(k);
    const double gap = 3, height = 14;
    const double width = (kContentMm - gap * static_cast<double>(kinds.size())) / static_cast<double>(kinds.size() + 1);
    double x = kMarginMm;
    // The label and the number share a baseline, so the page reads (and
    // copies out of the PDF) as "Csere 5", the share on the line below.
    auto box = [&](const QString& label, const QString& number, const QString& share, const QColor& accent) {
        w.fill(QRectF(x, w.y, width, height), kBand);
        if (accent.isValid()) w.fill(QRectF(x, w.y, 1.5, height), accent);
        const double baseline = w.y + 7.5;
        // A big count (a million cases) gets a smaller figure rather than
        // running into its label.
        const double room = dots(width - 5) - QFontMetricsF(body()).horizontalAdvance(label + QStringLiteral("  "));
        QFont figure = reportFont(14, kPixelsPerPoint, true);
        for (double pt = 14; pt > 8 && QFontMetricsF(figure).horizontalAdvance(number) > room; pt -= 1)
            figure = reportFont(pt - 1, kPixelsPerPoint, true);
        w.textAt(x + 3, baseline, width - 5, label, body(), kMutedInk);
        w.textAt(x + 3, baseline, width - 5, number, figure, kInk, Qt::AlignRight);
        w.textAt(x + 3, baseline + 4.5, width - 5, share, body(), kMutedInk, Qt::AlignRight);
        x += width + gap;
    };
    box(QStringLiteral("Összes eset"), count(t.cases()), QString(), QColor());
    for (std::size_t k : kinds) {
        const std::int64_t n = t.claims()[k];
        const QString share = QStringLiteral("%1%").arg(
            std::lround(100.0 * static_cast<double>(n) / static_cast<double>(t.cases())));
        box(claimLabel(k), count(n), share, claimColor(k));
    }
    w.y += height + 2;
    QString facts =
        QStringLiteral("Ügyfelek (telefonszám szerint): %1, ebből visszatérő: %2   ·   Termékek (cikkszám szerint): %3")
            .arg(count(static_cast<std::int64_t>(t.customers().customers())),
                 count(static_cast<std::int64_t>(t.customers().repeatCustomers())),
                 count(static_cast<std::int64_t>(t.products().products())));
    w.line(facts, body(), kMutedInk, 4.5);
    if (t.undatedCases() > 0)
        w.line(
            QStringLiteral("Dátum nélküli esetek (a havi bontásban nem szerepelnek): %1").arg(count(t.undatedCases())),
            body(), kMutedInk, 4.5);
}

void writeChart(PageWriter& w, const CaseTally& t) {
    w.section(chartShowsMonths(t.months()) ? QStringLiteral("Esetek havonta, igény szerint")
                                           : QStringLiteral("Esetek évenként, igény szerint"));
    w.add(monthChart(t.months(), QRectF(dots(kMarginMm), dots(w.y), dots(kContentMm), dots(kChartMm))));
    w.y += kChartMm;
}

struct Column {
    QString title;
    double widthMm;
    Qt::Alignment align = Qt::AlignLeft;
};

// A header band, then returns the columns' left edges.
std::vector<double> writeTableHeader(PageWriter& w, const std::vector<Column>& columns) {
    w.fill(QRectF(kMarginMm, w.y, kContentMm, kRowMm + 0.5), kBand);
    std::vector<double> left;
    double x = kMarginMm;
    for (const Column& c : columns) {
        left.push_back(x);
        w.text(QRectF(x + 1, w.y, c.widthMm - 2, kRowMm + 0.5), c.title, bodyBold(), kInk, c.align);
        x += c.widthMm;
    }
    w.y += kRowMm + 0.5;
    return left;
}

void writeRow(PageWriter& w, const std::vector<Column>& columns, const std::vector<double>& left,
              const QStringList& cells) {
    for (std::size_t i = 0; i < columns.size() && i < static_cast<std::size_t>(cells.size()); ++i)
        w.text(QRectF(left[i] + 1, w.y, columns[i].widthMm - 2, kRowMm), cells[static_cast<qsizetype>(i)], body(), kInk,
               columns[i].align);
    w.rule(w.y + kRowMm);
    w.y += kRowMm;
}

void writeProducts(PageWriter& w, const CaseTally& t) {
    w.section(QStringLiteral("A tíz leggyakoribb termék"));
    const std::vector<ProductCount> top = t.products().top(kTopProducts);
    if (top.empty()) {
        w.line(QStringLiteral("Nincs cikkszámmal rögzített eset."), body(), kMutedInk, kRowMm);
        return;
    }
    const std::vector<Column> columns = {
        {QStringLiteral("#"), 7, Qt::AlignRight}, {QStringLiteral("Cikkszám"), 26},
        {QStringLiteral("Megnevezés"), 38},       {QStringLiteral("Esetek"), 13, Qt::AlignRight},
        {claimLabel(0), 14, Qt::AlignRight},      {claimLabel(1), 21, Qt::AlignRight},
        {claimLabel(2), 32, Qt::AlignRight},      {QStringLiteral("Megoszlás"), 29},
    };
    const std::vector<double> left = writeTableHeader(w, columns);
    for (std::size_t i = 0; i < top.size(); ++i) {
        const ProductCount& p = top[i];
        const std::int64_t cases = total(p.claims);
        // The claim mix as one bar, as long as the product's share of the
        // top product's cases, so the rows compare at a glance.
        const double full = columns.back().widthMm - 2;
        double x = left.back() + 1;
        const double length = full * static_cast<double>(cases) / static_cast<double>(total(top.front().claims));
        for (std::size_t k = 0; k < kClaimKinds; ++k) {
            const double part = length * static_cast<double>(p.claims[k]) / static_cast<double>(cases);
            if (part > 0) w.fill(QRectF(x, w.y + 1.2, part, kRowMm - 2.4), claimColor(k));
            x += part;
        }
        writeRow(w, columns, left,
                 {QString::number(i + 1), p.sku, p.designation, count(cases), count(p.claims[0]), count(p.claims[1]),
                  count(p.claims[2])});
    }
    if (t.products().untrackedCases() > 0)
        w.line(QStringLiteral("%1 eset cikkszáma a %2. különböző cikkszám után jött, ezeket a lista nem számolja.")
                   .arg(count(t.products().untrackedCases()), count(ProductCounts::kMaxProducts)),
               body(), kMutedInk, 4.5);
}

// "1021 (2025. 03. 14.), 1107 (2025. 04. 02.)", as many as fit the width,
// then how many more there are.
QString caseList(const RepeatCustomer& c, const QFont& font, double widthDots) {
    const QFontMetricsF fm(font);
    QString shown;
    std::int64_t listed = 0;
    for (const CaseMention& m : c.kept) {
        const QString one = QStringLiteral("%1 (%2)").arg(m.serial).arg(m.day == kNoDay ? QStringLiteral("–")
                                                                                        : reportDate(m.day));
        const QString next = shown.isEmpty() ? one : shown + QStringLiteral(", ") + one;
        const std::int64_t rest = c.cases - listed - 1;
        const QString tail = rest > 0 ? QStringLiteral(" … és még %1").arg(rest) : QString();
        if (fm.horizontalAdvance(next + tail) > widthDots && listed > 0) break;
        shown = next;
        ++listed;
    }
    if (listed < c.cases) shown += QStringLiteral(" … és még %1").arg(c.cases - listed);
    return shown;
}

void writeCustomers(PageWriter& w, const CaseTally& t) {
    w.section(QStringLiteral("Visszatérő ügyfelek"));
    w.line(QStringLiteral("Akiknek egynél több esetük van, a telefonszám számjegyei szerint (a legtöbb esettel "
                          "kezdve)."),
           body(), kMutedInk, 4.5);
    const std::size_t repeats = t.customers().repeatCustomers();
    if (repeats == 0) {
        w.line(QStringLiteral("Nincs visszatérő ügyfél."), body(), kMutedInk, kRowMm);
        return;
    }
    const std::vector<Column> columns = {
        {QStringLiteral("Telefonszám"), 30},
        {QStringLiteral("Esetek"), 14, Qt::AlignRight},
        {QStringLiteral("Sorszám (leadás dátuma)"), kContentMm - 44},
    };
    // The rows the page has room for, keeping a line for what is left off.
    const double bottom = kPageHeightMm - kMarginMm;
    const double room = bottom - (w.y + kRowMm + 0.5) - 5;
    std::size_t rows = static_cast<std::size_t>(std::max(0.0, std::floor(room / kRowMm)));
    if (rows >= repeats) rows = repeats;
    const std::vector<double> left = writeTableHeader(w, columns);
    for (const RepeatCustomer& c : t.customers().topRepeats(rows))
        writeRow(w, columns, left,
                 {c.phoneDigits, count(c.cases), caseList(c, body(), dots(columns.back().widthMm - 2))});
    if (rows < repeats)
        w.line(QStringLiteral("… és további %1 visszatérő ügyfél, kevesebb vagy ugyanannyi esettel.")
                   .arg(count(static_cast<std::int64_t>(repeats - rows))),
               body(), kMutedInk, 5);
}

}  // namespace

QString reportDate(double days) { return formatDate(days, kHungarianDate); }

RenderedPage managerReportPage(const CaseTally& tally, const ReportHeading& heading) {
    RenderedPage page;
    page.size = QPageSize(QPageSize::A4);
    page.sizeDots = QSizeF(dots(kPageWidthMm), dots(kPageHeightMm));
    PageWriter w(page);
    writeHeading(w, heading);
    if (tally.cases() == 0) {
        w.y += 4;
        w.line(kNoCasesText, reportFont(12, kPixelsPerPoint, true), kInk, 8);
        return page;
    }
    writeTotals(w, tally);
    writeChart(w, tally);
    writeProducts(w, tally);
    writeCustomers(w, tally);
    return page;
}

}  // namespace tamarek::manager
