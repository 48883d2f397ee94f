// The one routine that paints a generated page, and the outputs built on it:
// the preview widget, the printer and the saved PDF and PNG files all go
// through paintPage().
#pragma once

#include "report/rendered_page.h"

#include <QString>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace tamarek::report {

// Paints `page` scaled into `target` (device coordinates of the painter).
void paintPage(QPainter& painter, const RenderedPage& page, const QRectF& target);

// Paints pages[i] for each i of `indices`, one sheet each, on a printer or a
// PDF writer whose page origin is the paper's corner. Returns false when the
// device cannot be painted on; throws std::bad_alloc when memory runs out,
// the painting ended or given up, so that nothing throws from a destructor.
bool paintPages(QPagedPaintDevice& device, const std::vector<RenderedPage>& pages, const std::vector<int>& indices);

// Each file is put in place only once it is whole on the disk (see
// store/file_replacement.h): a failure leaves a file of that name as it was.
// Throws tamarek::Error naming the file and the reason when it cannot be
// written.
void writePdf(const std::vector<RenderedPage>& pages, const QString& path, const QString& title);
// One PNG per page at `dpi`: "name.png" for a single page, else "name-1.png",
// "name-2.png", ... Returns the files written; throws like writePdf.
QStringList writePngs(const std::vector<RenderedPage>& pages, const QString& path, int dpi);

}  // namespace tamarek::report
