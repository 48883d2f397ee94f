// The report project: the receipt's layout as the shop keeps it in
// "Project1.rav". docs/report-format.md describes the file with an example;
// this header is the file in memory, checked and ready to lay out.
//
// All lengths are millimetres, font sizes points. Item positions are measured
// from the top-left corner of the area inside the page margins.
#pragma once

#include "report/layout_problem.h"

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace tamarek::report {

// The layout the desk prints with, looked up in the working directory.
inline const QString kProjectFileName = QStringLiteral("Project1.rav");
// The case board's settlement record, a layout in the same format beside it.
inline const QString kSettlementFileName = QStringLiteral("Jegyzokonyv.rav");
inline constexpr int kFormatVersion = 1;
inline const QString kFormatTag = QStringLiteral("tamarek-report");
// A receipt project is a few kilobytes, an embedded logo a few hundred more;
// anything this large is not one of ours and is not read into memory.
inline constexpr qint64 kMaxProjectBytes = 4 * 1024 * 1024;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct FontStyle {
    QString family = QStringLiteral("DejaVu Sans");
    double sizePt = 10;
    bool bold = false;
    bool italic = false;
};

struct TextItem {
    QRectF box;
    QString text;  // may hold {{name}} placeholders
    FontStyle font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    // A text that does not fit its box goes on in the continuation area of
    // further pages instead of being made smaller.
    bool flow = false;
    QColor color = Qt::black;
    QColor fill;  // invalid: no background
};

struct LineItem {
    QPointF from;
    QPointF to;
    double widthMm = 0.3;
    Qt::PenStyle style = Qt::SolidLine;
    QColor color = Qt::black;
};

struct BoxItem {
    QRectF box;
    double lineWidthMm = 0.3;  // 0: no frame
    QColor color = Qt::black;
    QColor fill;
};

struct ImageItem {
    QRectF box;
    QImage image;
    bool keepAspect = true;
};

enum class Symbology { Code128, Qr };

struct BarcodeItem {
    QRectF box;
    Symbology symbology = Symbology::Code128;
    QString data;  // may hold placeholders; an empty result draws nothing
};

using Item = std::variant<TextItem, LineItem, BoxItem, ImageItem, BarcodeItem>;

struct PageSetup {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm;
    // The page's width and height in millimetres, orientation applied.
    QSizeF sizeMm() const;
    QRectF contentMm() const;  // inside the margins, in page coordinates
};

// What further pages carry when a flowing text goes on: their own items
// (a heading repeating the case, page numbers) and the area the text fills.
struct Continuation {
    std::vector<Item> items;
    QRectF flowArea;  // relative to the content area like every item
};

struct Report {
    QString name;
    PageSetup page;
    // One full set of pages per entry, {{$copy}} naming it; a report without
    // copies prints once with {{$copy}} empty.
    QStringList copies;
    std::vector<Item> items;
    Continuation continuation;
    // Items that close the report, drawn once on its last page (the first
    // when it has one page): a notice and the signatures, say. A flowing
    // text stops above them on that page and goes on to one more page when
    // it would reach them.
    std::vector<Item> lastPage;
};

struct Project {
    QString lastActive;
    std::vector<Report> reports;
    // The report the file names as last active, compared exactly, else the first.
    const Report& activeReport() const;
};

// Reads and checks a project file. Throws tamarek::Error: a missing file
// with "The following reporting project does not exist:\r\"<path>\"", one
// that cannot be opened with "The following reporting project cannot be
// read:\r\"<path>\"", and anything that is not a well-formed project of this
// format (a file over kMaxProjectBytes too) with ProjectFormatError, whose
// text is "Invalid Project Format" and whose problems say what and where.
Project loadProject(const QString& path);
// The checks alone, on bytes already read; throws ProjectFormatError with
// every problem found: past a bad value or item the checks go on with the
// next, and stop early only at a file that is not JSON, or whose "format" or
// "version" is not this one.
Project parseProject(const QByteArray& json);

QString missingProjectText(const QString& fullPath);

}  // namespace tamarek::report
