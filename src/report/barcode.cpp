#include "report/barcode.h"

#include <zint.h>

#include <memory>

namespace tamarek::report {

Barcode encodeBarcode(Symbology symbology, const QString& data, const QRectF& box) {
    Barcode out;
    if (data.isEmpty()) return out;

    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) {
        out.error = QStringLiteral("Out of memory");
        return out;
    }
    symbol->symbology = symbology == Symbology::Qr ? BARCODE_QRCODE : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;  // the layout prints the number in figures itself
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray utf8 = data.toUtf8();
    int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                             static_cast<int>(utf8.size()));
    if (rc < ZINT_ERROR) rc = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        out.error = QString::fromUtf8(symbol->errtxt);
        return out;
    }

    const zint_vector& v = *symbol->vector;
    double sx = box.width() / v.width;
    double sy = box.height() / v.height;
    QPointF origin = box.topLeft();
    if (symbology == Symbology::Qr) {
        sx = sy = std::min(sx, sy);
        origin += QPointF((box.width() - v.width * sx) / 2, (box.height() - v.height * sy) / 2);
    }
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7)  // foreground or black
            out.bars.emplace_back(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy);
    return out;
}

}  // namespace tamarek::report
