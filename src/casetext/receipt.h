// The case receipt, as the desk asks for it: eleven named text parameters,
// handed to whatever produces and prints the receipt. It lives below both
// the desk, which asks for a receipt, and the report, whose receipt run
// (report/receipt_run.h) prints it, so that neither reaches into the other.
#pragma once

#include <QString>

#include <vector>

namespace tamarek {

struct ReceiptParam {
    QString name;
    QString value;
    bool operator==(const ReceiptParam&) const = default;
};
// In the order they are set: name, cim, telsz, ar, megn, sku, hiba,
// vasarlasido, datum, sorszam, fogyigeny.
using ReceiptParams = std::vector<ReceiptParam>;

class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;
    // Sets the parameters in order (an empty value removes that parameter),
    // generates the receipt, shows it in the modal preview and returns when
    // the preview closes. Returns normally, without a preview, when the clerk
    // cancels the generation. Throws Error when the receipt cannot be made
    // (no report project, a broken one, a report error).
    virtual void run(const ReceiptParams& params) = 0;
};

}  // namespace tamarek
