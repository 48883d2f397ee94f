#include "manager_report/report_page.h"

#include "casetext/convert.h"
#include "manager_report/case_outcomes.h"
#include "manager_report/month_chart.h"
#include "manager_report/report_style.h"

#include <QFontMetricsF>
#include <QLocale>

#include <array>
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
// With the journal's block above it the chart gives up some of its height,
// and that block's table is set tighter, so the repeat customers keep rows.
constexpr double kChartWithOutcomesMm = 44;
constexpr double kTightRowMm = 4.2;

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

double widthMm(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text) / report::kDotsPerMm;
}

QString periodText(const ReportHeading& h, const CaseTally& t) {
    if (!h.from && !h.to) {
        QString all = QStringLiteral("a fájl minden esete");
        if (t.firstDay() && t.lastDay())
            all += QStringLiteral(", %1 – %2").arg(reportDate(*t.firstDay()), reportDate(*t.lastDay()));
        return all;
    }
    return QStringLiteral("%1 – %2")
        .arg(h.from ? reportDate(*h.from) : QString(), h.to ? reportDate(*h.to) : QString())
        .trimmed();
}

void writeHeading(PageWriter& w, const ReportHeading& h, const CaseTally& t) {
    w.line(QStringLiteral("Garanciális ügyek – vezetői jelentés"), reportFont(16, kPixelsPerPoint, true), kInk, 9);
    w.y += 1;
    const QFont font = reportFont(9, kPixelsPerPoint);
    w.line(QStringLiteral("Fájl: ") + h.file, font, kInk, 5);
    w.line(QStringLiteral("Időszak: ") + periodText(h, t), font, kInk, 5);
    if (h.made.isValid())
        w.line(QStringLiteral("Készült: %1").arg(h.made.toString(QStringLiteral("yyyy. MM. dd. HH:mm"))), font,
               kMutedInk, 5);
    w.y += 2;
    w.rule(w.y);
    w.y += 2;
}

// A claim's share of the cases in whole per cent, where a share that is not
// nothing never reads as "0%", nor one that is not everything as "100%".
QString shareText(std::int64_t part, std::int64_t whole) {
    if (part == 0) return QStringLiteral("0%");
    if (part == whole) return QStringLiteral("100%");
    const long percent = std::lround(100.0 * static_cast<double>(part) / static_cast<double>(whole));
    if (percent < 1) return QStringLiteral("<1%");
    if (percent > 99) return QStringLiteral(">99%");
    return QStringLiteral("%1%").arg(percent);
}

// The total and one box per claim: the label, the count, the share of the
// cases and the value of their prices, one above the other. Each box is as wide as its widest text;
// when they do not all fit, every text is made smaller alike, so no label
// is cut and the total's figure stays the largest on the page.
void writeTotals(PageWriter& w, const CaseTally& t) {
    struct Box {
        QString label, figure, share, value;
        QColor accent;
        bool total = false;
    };
    auto forints = [](std::int64_t v) { return count(v) + QStringLiteral(" Ft"); };
    std::vector<Box> boxes{
        {QStringLiteral("Összes eset"), count(t.cases()), QString(), forints(total(t.values())), QColor(), true}};
    for (std::size_t k = 0; k < kClaimKinds; ++k) {
        if (k == kOtherClaim && t.claims()[k] == 0) continue;
        const std::int64_t n = t.claims()[k];
        boxes.push_back({claimLabel(k), count(n), shareText(n, t.cases()), forints(t.values()[k]), claimColor(k)});
    }
    constexpr double kGap = 3, kPad = 3, kAccent = 1.5;
    double scale = 1;
    auto labelFont = [&] { return reportFont(8 * scale, kPixelsPerPoint); };
    auto figureFont = [&](bool total) { return reportFont((total ? 18 : 14) * scale, kPixelsPerPoint, true); };
    auto need = [&](const Box& b) {
        return kAccent + 2 * kPad +
               std::max({widthMm(b.label, labelFont()), widthMm(b.figure, figureFont(b.total)),
                         widthMm(b.share, labelFont()), widthMm(b.value, labelFont())});
    };
    double needed = 0;
    for (; scale > 0.5; scale -= 0.05) {
        needed = kGap * static_cast<double>(boxes.size() - 1);
        for (const Box& b : boxes) needed += need(b);
        if (needed <= kContentMm) break;
    }
    const double spare = std::max(0.0, kContentMm - needed) / static_cast<double>(boxes.size());

    const QFontMetricsF label(labelFont()), figure(figureFont(true));
    const double mm = report::kDotsPerMm;
    const double labelBaseline = w.y + kPad + label.ascent() / mm;
    const double figureBaseline = labelBaseline + (label.descent() + figure.ascent()) / mm + 0.8;
    const double shareBaseline = figureBaseline + (figure.descent() + label.ascent()) / mm + 0.5;
    const double valueBaseline = shareBaseline + (label.descent() + label.ascent()) / mm + 0.3;
    const double height = valueBaseline + label.descent() / mm + kPad - w.y;
    double x = kMarginMm;
    for (const Box& b : boxes) {
        const double width = need(b) + spare;
        w.fill(QRectF(x, w.y, width, height), kBand);
        if (b.accent.isValid()) w.fill(QRectF(x, w.y, kAccent, height), b.accent);
        const double left = x + kAccent + kPad, inner = width - kAccent - 2 * kPad;
        w.textAt(left, labelBaseline, inner, b.label, labelFont(), kMutedInk);
        w.textAt(left, figureBaseline, inner, b.figure, figureFont(b.total), kInk);
        w.textAt(left, shareBaseline, inner, b.share, labelFont(), kMutedInk);
        w.textAt(left, valueBaseline, inner, b.value, labelFont(), kInk);
        x += width + kGap;
    }
    w.y += height + 2;
    QString facts =
        QStringLiteral("Ügyfelek (telefonszám szerint): %1, ebből visszatérő: %2   ·   Termékek (cikkszám szerint): %3")
            .arg(count(static_cast<std::int64_t>(t.customers().customers())),
                 count(static_cast<std::int64_t>(t.customers().repeatCustomers())),
                 count(static_cast<std::int64_t>(t.products().products())));
    w.line(facts, body(), kMutedInk, 4.5);
    w.line(
        QStringLiteral("Forintban: az esetek árának összege%1")
            .arg(t.unknownPrices() == 0 ? QStringLiteral(".")
                                        : QStringLiteral("; %1 eset ára ismeretlen (nem összeg), ezek nem szerepelnek "
                                                         "benne.")
                                              .arg(count(t.unknownPrices()))),
        body(), kMutedInk, 4.5);
    if (t.undatedCases() > 0)
        w.line(
            QStringLiteral("Dátum nélküli esetek (a havi bontásban nem szerepelnek): %1").arg(count(t.undatedCases())),
            body(), kMutedInk, 4.5);
}

void writeChart(PageWriter& w, const CaseTally& t, double heightMm) {
    w.section(chartShowsMonths(t.months()) ? QStringLiteral("Esetek havonta, igény szerint")
                                           : QStringLiteral("Esetek évenként, igény szerint"));
    for (report::PageOp& op :
         monthChart(t.months(), QRectF(dots(kMarginMm), dots(w.y), dots(kContentMm), dots(heightMm))))
        w.add(std::move(op));
    w.y += heightMm;
}

struct Column {
    QString title;
    double widthMm = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

// Room for a column's title (its longest line) and its cells, with a
// millimetre and a half either side.
double fitted(const QString& title, const QStringList& cells) {
    double widest = 0;
    for (const QString& line : title.split(QLatin1Char('\n'))) widest = std::max(widest, widthMm(line, bodyBold()));
    for (const QString& c : cells) widest = std::max(widest, widthMm(c, body()));
    return widest + 3;
}

// A header band, one or two lines high as the titles need, then returns the
// columns' left edges.
std::vector<double> writeTableHeader(PageWriter& w, const std::vector<Column>& columns, double rowMm = kRowMm) {
    qsizetype lines = 1;
    for (const Column& c : columns) lines = std::max(lines, c.title.count(QLatin1Char('\n')) + 1);
    constexpr double kLineMm = 3.8;
    const double height = rowMm + 0.5 + kLineMm * static_cast<double>(lines - 1);
    w.fill(QRectF(kMarginMm, w.y, kContentMm, height), kBand);
    std::vector<double> left;
    double x = kMarginMm;
    for (const Column& c : columns) {
        left.push_back(x);
        const QStringList titleLines = c.title.split(QLatin1Char('\n'));
        // Titles of fewer lines stand on the band's last line, above their cells.
        double top = w.y + kLineMm * static_cast<double>(lines - titleLines.size());
        for (const QString& line : titleLines) {
            w.text(QRectF(x + 1, top, c.widthMm - 2, rowMm + 0.5), line, bodyBold(), kInk, c.align);
            top += kLineMm;
        }
        x += c.widthMm;
    }
    w.y += height;
    return left;
}

void writeRow(PageWriter& w, const std::vector<Column>& columns, const std::vector<double>& left,
              const QStringList& cells, double rowMm = kRowMm) {
    for (std::size_t i = 0; i < columns.size() && i < static_cast<std::size_t>(cells.size()); ++i)
        w.text(QRectF(left[i] + 1, w.y, columns[i].widthMm - 2, rowMm), cells[static_cast<qsizetype>(i)], body(), kInk,
               columns[i].align);
    w.rule(w.y + rowMm);
    w.y += rowMm;
}

QString urgencyText(caselife::Urgency urgency) {
    switch (urgency) {
    case caselife::Urgency::Within: return QStringLiteral("határidőn belül");
    case caselife::Urgency::DueToday: return QStringLiteral("ma esedékes");
    case caselife::Urgency::Overdue: return QStringLiteral("lejárt");
    }
    return {};
}

// "6 nap", "6,5 nap": a median of an even count may fall between two days.
QString daysText(double days) { return QLocale(QLocale::Hungarian).toString(days, 'g', 12) + QStringLiteral(" nap"); }

// What the journal says, in as little room as it can be said: the counts and
// the settlement mix on two lines, then the oldest open cases in a small
// table set tighter than the others. Only drawn for a case file that has a journal.
void writeOutcomes(PageWriter& w, const CaseOutcomes& o) {
    w.section(QStringLiteral("Az esetek sorsa a napló szerint, és a legrégebbi nyitott esetek (%1)")
                  .arg(reportDate(o.today())));
    const std::optional<double> median = o.medianDaysToClose();
    w.line(QStringLiteral("Nyitott: %1, ebből határidőn túl: %2   ·   Lezárt: %3   ·   Leadástól lezárásig "
                          "(medián): %4")
               .arg(count(o.open()), count(o.overdue()), count(o.closed()),
                    median ? daysText(*median) : QStringLiteral("nincs lezárt eset")),
           body(), kInk, 4.5);
    static const std::array<QString, caselife::kLastSettlement> kSettled = {
        QStringLiteral("javítás"), QStringLiteral("csere"), QStringLiteral("árleszállítás"),
        QStringLiteral("visszafizetés"), QStringLiteral("elutasítás")};
    QStringList mix;
    for (std::size_t s = 0; s < kSettled.size(); ++s) {
        const std::int64_t n = o.settlements()[s];
        mix << (n == 0 ? QStringLiteral("%1 0").arg(kSettled[s])
                       : QStringLiteral("%1 %2 (%3)").arg(kSettled[s], count(n), shareText(n, o.closed())));
    }
    w.line(o.closed() == 0 ? QStringLiteral("Rendezés: nincs lezárt eset.")
                           : QStringLiteral("Rendezés: ") + mix.join(QStringLiteral(", ")),
           body(), kInk, 4.5);
    if (o.oldestOpen().empty()) return;
    std::vector<QStringList> rows;
    for (const OpenCase& c : o.oldestOpen())
        rows.push_back({QString::number(c.serial), reportDate(c.day), count(o.today() - c.day), c.name, c.product,
                        caselife::stateText(c.state), urgencyText(c.urgency)});
    std::vector<Column> columns = {
        {QStringLiteral("Sorszám"), 0, Qt::AlignRight},
        {QStringLiteral("Leadva")},
        {QStringLiteral("Napja"), 0, Qt::AlignRight},
        {QStringLiteral("Név")},
        {QStringLiteral("Termék")},
        {QStringLiteral("Állapot")},
        {QStringLiteral("Határidő")},
    };
    double used = 0;
    for (int c : {0, 1, 2, 5, 6}) {
        QStringList cells;
        for (const QStringList& r : rows) cells << r[c];
        columns[static_cast<std::size_t>(c)].widthMm = fitted(columns[static_cast<std::size_t>(c)].title, cells);
        used += columns[static_cast<std::size_t>(c)].widthMm;
    }
    // The name and the product share what is left, cut with "…" if need be.
    columns[3].widthMm = (kContentMm - used) * 0.45;
    columns[4].widthMm = kContentMm - used - columns[3].widthMm;
    const std::vector<double> left = writeTableHeader(w, columns, kTightRowMm);
    for (const QStringList& r : rows) writeRow(w, columns, left, r, kTightRowMm);
}

void writeProducts(PageWriter& w, const CaseTally& t) {
    w.section(QStringLiteral("A tíz leggyakoribb termék"));
    const std::vector<ProductCount> top = t.products().top(kTopProducts);
    if (top.empty()) {
        w.line(QStringLiteral("Nincs cikkszámmal rögzített eset."), body(), kMutedInk, kRowMm);
        return;
    }
    std::vector<QStringList> rows;
    for (std::size_t i = 0; i < top.size(); ++i) {
        const ProductCount& p = top[i];
        rows.push_back({QString::number(i + 1), p.sku, p.designation, count(total(p.claims)), count(p.claims[0]),
                        count(p.claims[1]), count(p.claims[2])});
    }
    auto cells = [&](int column) {
        QStringList c;
        for (const QStringList& r : rows) c << r[column];
        return c;
    };
    std::vector<Column> columns = {
        {QStringLiteral("#"), 0, Qt::AlignRight}, {QStringLiteral("Cikkszám")},
        {QStringLiteral("Megnevezés")},           {QStringLiteral("Esetek"), 0, Qt::AlignRight},
        {claimLabel(0), 0, Qt::AlignRight},       {claimLabel(1), 0, Qt::AlignRight},
        {claimLabel(2), 0, Qt::AlignRight},       {QStringLiteral("Megoszlás")},
    };
    // Numbers and SKUs as wide as they are; the designation takes what is
    // left beside the bar, the bar the rest up to kBarMax, and what remains
    // after that goes to the designation again. A designation that would be
    // cut gets the room of the claims' titles broken on two lines.
    constexpr double kBarMin = 18, kBarMax = 40;
    const double barMin = std::max(kBarMin, fitted(columns[7].title, {}));
    double used = 0;
    auto fit = [&] {
        used = 0;
        for (int c : {0, 1, 3, 4, 5, 6}) {
            Column& column = columns[static_cast<std::size_t>(c)];
            column.widthMm = fitted(column.title, cells(c));
            used += column.widthMm;
        }
        return fitted(columns[2].title, cells(2)) <= kContentMm - used - barMin;
    };
    if (!fit()) {
        for (int c : {4, 5, 6}) columns[static_cast<std::size_t>(c)].title.replace(QLatin1Char(' '), QLatin1Char('\n'));
        fit();
    }
    columns[2].widthMm = std::max(0.0, std::min(fitted(columns[2].title, cells(2)), kContentMm - used - barMin));
    columns[7].widthMm = std::min(kBarMax, kContentMm - used - columns[2].widthMm);
    columns[2].widthMm = kContentMm - used - columns[7].widthMm;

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
        writeRow(w, columns, left, rows[i]);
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
    w.line(QStringLiteral("Akiknek egynél több esetük van, a belföldi szám szerint (a +36, 06 és az írásmód nem "
                          "számít), a legtöbb esettel kezdve."),
           body(), kMutedInk, 4.5);
    const std::size_t repeats = t.customers().repeatCustomers();
    if (repeats == 0) {
        w.line(QStringLiteral("Nincs visszatérő ügyfél."), body(), kMutedInk, kRowMm);
        return;
    }
    // The rows the page has room for, keeping a line for what is left off.
    const double bottom = kPageHeightMm - kMarginMm;
    const double room = bottom - (w.y + kRowMm + 0.5) - 5;
    std::size_t rows = static_cast<std::size_t>(std::max(0.0, std::floor(room / kRowMm)));
    if (rows >= repeats) rows = repeats;
    const std::vector<RepeatCustomer> top = t.customers().topRepeats(rows);
    QStringList phones, names, counts;
    for (const RepeatCustomer& c : top) {
        phones << shownPhone(c.phoneKey);
        names << c.name;
        counts << count(c.cases);
    }
    // The phone and the count as wide as they are, the name up to a third
    // of the line; the cases take the rest.
    std::vector<Column> columns = {
        {QStringLiteral("Telefonszám")},
        {QStringLiteral("Név (a legutóbbi eset szerint)")},
        {QStringLiteral("Esetek"), 0, Qt::AlignRight},
        {QStringLiteral("Sorszám (leadás dátuma)")},
    };
    columns[0].widthMm = fitted(columns[0].title, phones);
    columns[2].widthMm = fitted(columns[2].title, counts);
    columns[1].widthMm = std::min(fitted(QStringLiteral("Név"), names), kContentMm / 3);
    if (widthMm(columns[1].title, bodyBold()) + 2 > columns[1].widthMm) columns[1].title = QStringLiteral("Név");
    columns[3].widthMm = kContentMm - columns[0].widthMm - columns[1].widthMm - columns[2].widthMm;
    const std::vector<double> left = writeTableHeader(w, columns);
    for (std::size_t i = 0; i < top.size(); ++i)
        writeRow(w, columns, left,
                 {phones[static_cast<qsizetype>(i)], names[static_cast<qsizetype>(i)],
                  counts[static_cast<qsizetype>(i)], caseList(top[i], body(), dots(columns.back().widthMm - 2))});
    if (rows < repeats)
        w.line(QStringLiteral("… és további %1 visszatérő ügyfél, kevesebb vagy ugyanannyi esettel.")
                   .arg(count(static_cast<std::int64_t>(repeats - rows))),
               body(), kMutedInk, 5);
}

}  // namespace

QString reportDate(double days) { return formatDate(days, kHungarianDate); }

QString shownPhone(const QString& key) {
    if (key.startsWith(QStringLiteral("00"))) return QLatin1Char('+') + key.mid(2);
    // Budapest's area code is 1, the others' two digits; then the
    // subscriber's number in groups of three and four (or three and three).
    const qsizetype area = key.startsWith(QLatin1Char('1')) ? 1 : 2;
    const qsizetype subscriber = key.size() - area;
    if (subscriber != 6 && subscriber != 7) return key;
    const qsizetype split = area + 3;
    return QStringLiteral("06 %1 %2 %3").arg(key.left(area), key.mid(area, 3), key.mid(split));
}

RenderedPage managerReportPage(const CaseTally& tally, const ReportHeading& heading, const CaseOutcomes* outcomes) {
    RenderedPage page;
    page.size = QPageSize(QPageSize::A4);
    page.sizeDots = QSizeF(dots(kPageWidthMm), dots(kPageHeightMm));
    PageWriter w(page);
    writeHeading(w, heading, tally);
    if (tally.cases() == 0) {
        w.y += 4;
        w.line(kNoCasesText, reportFont(12, kPixelsPerPoint, true), kInk, 8);
        return page;
    }
    writeTotals(w, tally);
    if (outcomes) writeOutcomes(w, *outcomes);
    writeChart(w, tally, outcomes ? kChartWithOutcomesMm : kChartMm);
    writeProducts(w, tally);
    writeCustomers(w, tally);
    return page;
}

}  // namespace tamarek::manager
