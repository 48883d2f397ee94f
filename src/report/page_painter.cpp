#include "report/page_painter.h"

#include "report/overloaded.h"
#include "store/errors.h"
#include "store/file_replacement.h"
#include "store/path_text.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <new>

namespace tamarek::report {

namespace {

Error cannotWrite(const QString& path, const QString& reason = {}) {
    const QString text = QStringLiteral("Cannot write the file \"%1\"").arg(QFileInfo(path).absoluteFilePath());
    return Error(reason.isEmpty() ? text : text + QStringLiteral(": ") + reason);
}

// A page's file is made in memory (a PDF or PNG of a page is small) and then
// put in the place of any file of that name only once it is whole on the
// disk: a full disk leaves the file that was there, not a broken one.
void replaceWith(const QString& path, const QByteArray& bytes) {
    try {
        replaceFile(textPath(path), bytes);
    } catch (const Error& e) {
        throw cannotWrite(path, e.text());
    }
}

// Paints on `device` with `paint` (false: the painting failed) and ends the
// painting here, where a failure can still be thrown: ending a PDF writes
// the whole file, and when memory runs out there Qt throws std::bad_alloc.
// A painter that is still painting when it is destroyed ends the painting
// again, from its destructor, and a second throw from there would stop the
// program; so a painter whose painting or ending threw is let go of and never
// destroyed (a small object, on a path that gives up the file anyway).
// Returns false when the device cannot be painted on or the painting failed.
template <class Paint>
bool paintAndEnd(QPaintDevice& device, Paint paint) {
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&device)) return false;
    try {
        const bool painted = paint(*painter);
        return painter->end() && painted;
    } catch (...) {
        if (painter->isActive()) (void)painter.release();
        throw;
    }
}

}  // namespace

void paintPage(QPainter& painter, const RenderedPage& page, const QRectF& target) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.sizeDots.width(), target.height() / page.sizeDots.height());
    painter.fillRect(QRectF(QPointF(0, 0), page.sizeDots), Qt::white);
    for (const PageOp& op : page.ops) {
        std::visit(Overloaded{
                       [&](const TextOp& t) {
                           painter.setFont(t.font);
                           painter.setPen(t.color);
                           for (const TextRun& run : t.runs) painter.drawText(run.baseline, run.text);
                       },
                       [&](const RectOp& r) {
                           painter.setPen(r.pen);
                           painter.setBrush(r.brush);
                           painter.drawRect(r.rect);
                       },
                       [&](const LineOp& l) {
                           painter.setPen(l.pen);
                           painter.drawLine(l.line);
                       },
                       [&](const ImageOp& im) { painter.drawImage(im.rect, im.image); },
                       [&](const BarsOp& b) {
                           painter.setPen(Qt::NoPen);
                           painter.setBrush(Qt::black);
                           for (const QRectF& bar : b.bars) painter.drawRect(bar);
                       },
                       [&](const DrawingOp& d) {
                           painter.save();
                           d.paint(painter, d.rect);
                           painter.restore();
                       },
                   },
                   op);
    }
    painter.restore();
}

bool paintPages(QPagedPaintDevice& device, const std::vector<RenderedPage>& pages, const std::vector<int>& indices) {
    if (indices.empty()) return true;
    device.setPageLayout(pages.at(indices.front()).pageLayout());
    return paintAndEnd(device, [&](QPainter& painter) {
        bool first = true;
        for (int i : indices) {
            const RenderedPage& page = pages.at(i);
            if (!first) {
                device.setPageLayout(page.pageLayout());
                if (!device.newPage()) return false;
            }
            first = false;
            const QSizeF mm = page.pageLayout().fullRect(QPageLayout::Millimeter).size();
            const QRectF target(0, 0, mm.width() / 25.4 * device.logicalDpiX(),
                                mm.height() / 25.4 * device.logicalDpiY());
            paintPage(painter, page, target);
        }
        return true;
    });
}

void writePdf(const std::vector<RenderedPage>& pages, const QString& path, const QString& title) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(static_cast<int>(kDotsPerInch));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tamarek"));
        std::vector<int> all(pages.size());
        for (int i = 0; i < static_cast<int>(all.size()); ++i) all[i] = i;
        if (!paintPages(writer, pages, all)) throw cannotWrite(path);
    }
    replaceWith(path, pdf.data());
}

QStringList writePngs(const std::vector<RenderedPage>& pages, const QString& path, int dpi) {
    QStringList written;
    const QFileInfo info(path);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        const RenderedPage& page = pages[i];
        const QSizeF px = page.sizeDots * (dpi / kDotsPerInch);
        QImage image(px.toSize(), QImage::Format_RGB32);
        // Qt gives a null image when there is no memory for it.
        if (image.isNull()) throw std::bad_alloc();
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        const QString file = pages.size() == 1 ? stem + QStringLiteral(".png")
                                               : QStringLiteral("%1-%2.png").arg(stem).arg(i + 1);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        if (!paintAndEnd(image,
                         [&](QPainter& painter) {
                             paintPage(painter, page, QRectF(QPointF(0, 0), image.size()));
                             return true;
                         }) ||
            !image.save(&png, "PNG"))
            throw cannotWrite(file);
        replaceWith(file, png.data());
        written << file;
    }
    return written;
}

}  // namespace tamarek::report
