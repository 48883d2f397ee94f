// Barcodes on the receipt, encoded by libzint and kept as vectors so they
// stay sharp on any printer and in a saved PDF.
#pragma once

#include "report/report_project.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace tamarek::report {

struct Barcode {
    std::vector<QRectF> bars;  // the dark modules, in the units of `box`
    QString error;             // libzint's reason when the text cannot be encoded
};

// Encodes `data` (UTF-8 handed to libzint) and scales the symbol, quiet zones
// included, into `box`: Code 128 fills the box, a QR code stays square and
// centred. An empty text gives no bars and no error.
Barcode encodeBarcode(Symbology symbology, const QString& data, const QRectF& box);

}  // namespace tamarek::report
