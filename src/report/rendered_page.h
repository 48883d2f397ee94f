// A generated page: what to draw, already placed. Preview, printer and saved
// files all paint these same pages through paintPage(), so what the clerk
// sees is what comes out of the printer.
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPen>
#include <QRectF>
#include <QString>

#include <functional>
#include <variant>
#include <vector>

class QPainter;

namespace tamarek::report {

// Pages are laid out in dots of 1/1200 inch, whatever the device. Fonts are
// sized in these dots too (pixel sizes), so line breaks do not depend on the
// resolution of the screen or printer the page is painted on.
inline constexpr double kDotsPerInch = 1200;
inline constexpr double kDotsPerMm = kDotsPerInch / 25.4;

struct TextRun {
    QPointF baseline;
    QString text;  // plain text, drawn as it stands
};

struct TextOp {
    QFont font;
    QColor color;
    std::vector<TextRun> runs;
};

struct RectOp {
    QRectF rect;
    QPen pen;  // Qt::NoPen for a filled area without a frame
    QBrush brush;
};

struct LineOp {
    QLineF line;
    QPen pen;
};

struct ImageOp {
    QRectF rect;
    QImage image;
};

struct BarsOp {
    std::vector<QRectF> bars;  // filled black
};

// A drawing the page does not break down into the shapes above, such as a
// chart: `paint` draws it into `rect` (page dots) with whatever painter the
// page goes to, so a PDF keeps it as lines and text rather than a picture.
// It should size its fonts in pixels of that rect, like the rest of the page.
struct DrawingOp {
    QRectF rect;
    std::function<void(QPainter&, const QRectF&)> paint;
};

using PageOp = std::variant<TextOp, RectOp, LineOp, ImageOp, BarsOp, DrawingOp>;

struct RenderedPage {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF sizeDots;
    std::vector<PageOp> ops;

    QPageLayout pageLayout() const { return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0)); }
};

}  // namespace tamarek::report
