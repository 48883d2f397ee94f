#include "report/report_generator.h"

#include "report/barcode.h"
#include "report/overloaded.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace tamarek::report {

namespace {

// Room left for rounding when asking whether lines fit a box.
constexpr double kFitSlack = 0.5;
constexpr double kSmallestScale = 0.6;

QRectF toDots(const QRectF& mm, const QPointF& origin) {
    return QRectF((origin + mm.topLeft()) * kDotsPerMm, mm.size() * kDotsPerMm);
}

QPen pen(double widthMm, const QColor& color, Qt::PenStyle style = Qt::SolidLine) {
    if (widthMm <= 0) return QPen(Qt::NoPen);
    QPen p(color, widthMm * kDotsPerMm, style, Qt::FlatCap, Qt::MiterJoin);
    return p;
}

// Line breaks of `text` (line separators already in place of CR LF) at
// `width` dots. Spans index into `text`.
struct Lines {
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    double lineHeight = 0;
    double ascent = 0;
    double widest = 0;
    double height() const { return spans.size() * lineHeight; }
};

Lines breakLines(const QString& text, const QFont& font, double width, bool wrap) {
    Lines out;
    const QFontMetricsF fm(font);
    out.lineHeight = fm.lineSpacing();
    out.ascent = fm.ascent();
    if (text.isEmpty()) return out;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        out.spans.emplace_back(line.textStart(), line.textLength());
        out.widest = std::max(out.widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return out;
}

QString lineText(const QString& text, const std::pair<qsizetype, qsizetype>& span) {
    QString s = text.mid(span.first, span.second);
    while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar::LineSeparator)) s.chop(1);
    return s;
}

void placeLines(TextOp& op, const QString& text, const Lines& lines, qsizetype count, const QRectF& box, HAlign align,
                double top) {
    const QFontMetricsF fm(op.font);
    for (qsizetype k = 0; k < count; ++k) {
        TextRun run{QPointF(), lineText(text, lines.spans[k])};
        const double w = fm.horizontalAdvance(run.text);
        double x = box.left();
        if (align == HAlign::Center) x += (box.width() - w) / 2;
        if (align == HAlign::Right) x += box.width() - w;
        run.baseline = QPointF(x, top + lines.ascent + k * lines.lineHeight);
        if (!run.text.isEmpty()) op.runs.push_back(std::move(run));
    }
}

double alignedTop(const QRectF& box, double height, VAlign valign) {
    const double spare = std::max(0.0, box.height() - height);
    if (valign == VAlign::Middle) return box.top() + spare / 2;
    if (valign == VAlign::Bottom) return box.top() + spare;
    return box.top();
}

QString normalizeBreaks(QString s) {
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QChar('\r'), QChar::LineSeparator);
    s.replace(QChar('\n'), QChar::LineSeparator);
    return s;
}

void addBackground(RenderedPage& page, const QRectF& box, const QColor& fill) {
    if (fill.isValid()) page.ops.push_back(RectOp{box, QPen(Qt::NoPen), QBrush(fill)});
}

// A text that does not flow: the largest size down to 60 % at which it fits.
void addFittedText(RenderedPage& page, const TextItem& item, const QRectF& box, const QString& text) {
    addBackground(page, box, item.fill);
    if (text.isEmpty()) return;
    const double step = std::max(0.25, item.font.sizePt * 0.05);
    const double smallest = item.font.sizePt * kSmallestScale;
    QFont font;
    Lines lines;
    for (double size = item.font.sizePt;; size -= step) {
        size = std::max(size, smallest);
        font = layoutFont(item.font, size);
        lines = breakLines(text, font, box.width(), item.wrap);
        const bool fits = lines.height() <= box.height() + kFitSlack && lines.widest <= box.width() + kFitSlack;
        if (fits || size <= smallest) break;
    }
    TextOp op{font, item.color, {}};
    placeLines(op, text, lines, lines.spans.size(), box, item.align, alignedTop(box, lines.height(), item.valign));
    page.ops.push_back(std::move(op));
}

void addLine(RenderedPage& page, const LineItem& l, const QPointF& origin) {
    page.ops.push_back(
        LineOp{QLineF((origin + l.from) * kDotsPerMm, (origin + l.to) * kDotsPerMm), pen(l.widthMm, l.color, l.style)});
}

void addBox(RenderedPage& page, const BoxItem& b, const QPointF& origin) {
    page.ops.push_back(RectOp{toDots(b.box, origin), pen(b.lineWidthMm, b.color),
                              b.fill.isValid() ? QBrush(b.fill) : QBrush(Qt::NoBrush)});
}

void addImage(RenderedPage& page, const ImageItem& im, const QPointF& origin) {
    QRectF r = toDots(im.box, origin);
    if (im.keepAspect) {
        const QSizeF s = QSizeF(im.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
    }
    page.ops.push_back(ImageOp{r, im.image});
}

void addBarcode(RenderedPage& page, const BarcodeItem& bc, const QPointF& origin, const QString& data) {
    // A text libzint cannot encode leaves the space empty; the receipt
    // prints the same number in figures, so it is still usable.
    Barcode code = encodeBarcode(bc.symbology, data, toDots(bc.box, origin));
    if (!code.bars.empty()) page.ops.push_back(BarsOp{std::move(code.bars)});
}

// Where an item begins, in dots from the page's top.
double itemTop(const Item& item, const QPointF& origin) {
    return std::visit(Overloaded{
                          [&](const LineItem& l) { return (origin.y() + std::min(l.from.y(), l.to.y())) * kDotsPerMm; },
                          [&](const auto& boxed) { return toDots(boxed.box, origin).top(); },
                      },
                      item);
}

}  // namespace

QFont layoutFont(const FontStyle& style, double sizePt) {
    QFont f(style.family);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(sizePt * kDotsPerInch / 72))));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" stays two letters in a saved PDF, so searching it
    // or copying a name out of it gives the text the clerk typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

ReportGenerator::ReportGenerator(const Report& report, ReportParameters params)
    : report_(report), params_(std::move(params)) {
    const int copies = std::max<qsizetype>(1, report.copies.size());
    for (int c = 0; c < copies; ++c) planCopy(c);
}

QString ReportGenerator::copyName(int copy) const {
    return copy < report_.copies.size() ? report_.copies[copy] : QString();
}

QString ReportGenerator::expand(const QString& text, const PagePlan& plan, bool lineBreaks) const {
    const QString expanded = expandPlaceholders(text, [&](const QString& name) -> QString {
        if (name == QLatin1String("$copy")) return copyName(plan.copy);
        // A flowing text decides the page count, so it cannot print it.
        if (name == QLatin1String("$page")) return plan.pagesInCopy ? QString::number(plan.pageInCopy) : QString();
        if (name == QLatin1String("$pages")) return plan.pagesInCopy ? QString::number(plan.pagesInCopy) : QString();
        return params_.value(name);
    });
    return lineBreaks ? normalizeBreaks(expanded) : expanded;
}

void ReportGenerator::planCopy(int copy) {
    const QPointF origin = report_.page.contentMm().topLeft();
    const PagePlan flowContext{copy, 0, 0, {}};
    PagePlan first{copy, 1, 1, {}};

    struct Pending {
        int item;
        QString rest;  // what did not fit the item's own box
    };
    std::vector<Pending> pending;
    for (int i = 0; i < static_cast<int>(report_.items.size()); ++i) {
        // Only a text can flow, so only a text decides the page count; how
        // each kind is drawn is chosen in page(), where every kind is handled.
        const auto* t = std::get_if<TextItem>(&report_.items[i]);
        if (!t || !t->flow) continue;
        const QString text = expand(t->text, flowContext);
        const QRectF box = toDots(t->box, origin);
        const Lines lines = breakLines(text, layoutFont(t->font, t->font.sizePt), box.width(), t->wrap);
        const qsizetype fit = static_cast<qsizetype>(std::floor((box.height() + kFitSlack) / lines.lineHeight));
        if (fit >= static_cast<qsizetype>(lines.spans.size())) {
            first.segments.push_back({i, text, alignedTop(box, lines.height(), t->valign)});
        } else {
            const qsizetype split = lines.spans[fit].first;
            first.segments.push_back({i, text.left(split), box.top()});
            pending.push_back({i, text.mid(split)});
        }
    }

    std::vector<PagePlan> pages{first};
    const QRectF area = toDots(report_.continuation.flowArea, origin);
    double y = area.bottom();  // no continuation page started yet
    for (const Pending& p : pending) {
        const auto& t = std::get<TextItem>(report_.items[p.item]);
        const QString& rest = p.rest;
        const Lines lines = breakLines(rest, layoutFont(t.font, t.font.sizePt), area.width(), t.wrap);
        qsizetype next = 0;
        while (next < static_cast<qsizetype>(lines.spans.size())) {
            qsizetype fit = static_cast<qsizetype>(std::floor((area.bottom() - y + kFitSlack) / lines.lineHeight));
            if (fit <= 0) {
                pages.push_back(PagePlan{copy, 0, 0, {}});
                y = area.top();
                // A line taller than the whole area still goes on, one a page.
                fit = std::max<qsizetype>(1, std::floor((area.height() + kFitSlack) / lines.lineHeight));
            }
            const qsizetype end = std::min<qsizetype>(next + fit, lines.spans.size());
            const qsizetype from = lines.spans[next].first;
            const qsizetype to = end < static_cast<qsizetype>(lines.spans.size()) ? lines.spans[end].first
                                                                                  : rest.size();
            pages.back().segments.push_back({p.item, rest.mid(from, to - from), y});
            y += (end - next) * lines.lineHeight;
            next = end;
        }
        y += lines.lineHeight / 2;  // a little air before the next flowing text
    }
    // The items of the last page need their room on it: a text that went on
    // past their top leaves them a page of their own.
    if (!report_.lastPage.empty() && pages.size() > 1) {
        double top = area.bottom();
        for (const Item& item : report_.lastPage) top = std::min(top, itemTop(item, origin));
        if (y > top) pages.push_back(PagePlan{copy, 0, 0, {}});
    }

    for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
        pages[k].pageInCopy = k + 1;
        pages[k].pagesInCopy = static_cast<int>(pages.size());
        plan_.push_back(std::move(pages[k]));
    }
}

RenderedPage ReportGenerator::page(int index) const {
    const PagePlan& plan = plan_.at(index);
    RenderedPage page;
    page.size = report_.page.size;
    page.orientation = report_.page.orientation;
    page.sizeDots = report_.page.sizeMm() * kDotsPerMm;
    const QPointF origin = report_.page.contentMm().topLeft();

    auto drawSegment = [&](const Segment& seg, const QRectF& box) {
        const auto& t = std::get<TextItem>(report_.items[seg.item]);
        TextOp op{layoutFont(t.font, t.font.sizePt), t.color, {}};
        const Lines lines = breakLines(seg.text, op.font, box.width(), t.wrap);
        placeLines(op, seg.text, lines, lines.spans.size(), box, t.align, seg.top);
        if (!op.runs.empty()) page.ops.push_back(std::move(op));
    };

    const bool continuation = plan.pageInCopy > 1;
    const std::vector<Item>& items = continuation ? report_.continuation.items : report_.items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        std::visit(Overloaded{
                       [&](const TextItem& t) {
                           const QRectF box = toDots(t.box, origin);
                           if (t.flow && !continuation) {
                               addBackground(page, box, t.fill);
                               for (const Segment& seg : plan.segments)
                                   if (seg.item == i) drawSegment(seg, box);
                           } else {
                               addFittedText(page, t, box, expand(t.text, plan));
                           }
                       },
                       [&](const LineItem& l) { addLine(page, l, origin); },
                       [&](const BoxItem& b) { addBox(page, b, origin); },
                       [&](const ImageItem& im) { addImage(page, im, origin); },
                       [&](const BarcodeItem& bc) { addBarcode(page, bc, origin, expand(bc.data, plan, false)); },
                   },
                   items[i]);
    }
    if (continuation) {
        const QRectF area = toDots(report_.continuation.flowArea, origin);
        for (const Segment& seg : plan.segments) drawSegment(seg, area);
    }
    if (plan.pageInCopy == plan.pagesInCopy)
        for (const Item& item : report_.lastPage)
            std::visit(
                Overloaded{
                    [&](const TextItem& t) { addFittedText(page, t, toDots(t.box, origin), expand(t.text, plan)); },
                    [&](const LineItem& l) { addLine(page, l, origin); },
                    [&](const BoxItem& b) { addBox(page, b, origin); },
                    [&](const ImageItem& im) { addImage(page, im, origin); },
                    [&](const BarcodeItem& bc) { addBarcode(page, bc, origin, expand(bc.data, plan, false)); },
                },
                item);
    return page;
}

std::vector<RenderedPage> ReportGenerator::allPages() const {
    std::vector<RenderedPage> pages;
    for (int i = 0; i < pageCount(); ++i) pages.push_back(page(i));
    return pages;
}

}  // namespace tamarek::report
