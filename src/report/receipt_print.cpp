#include "report/receipt_print.h"

#include "report/page_painter.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tamarek::report {

void setUpOutputOptions(QPrintDialog& dialog, int pageCount, const QString& title) {
    dialog.setWindowTitle(title);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(1, pageCount);
    dialog.setFromTo(1, pageCount);
}

std::vector<int> sheetsToPrint(const QPrinter& printer, int pageCount, int currentPage) {
    std::vector<int> range;
    switch (printer.printRange()) {
    case QPrinter::CurrentPage:
    case QPrinter::Selection: range.push_back(currentPage); break;
    case QPrinter::PageRange:
        for (int p = std::max(1, printer.fromPage()); p <= std::min(pageCount, printer.toPage()); ++p)
            range.push_back(p - 1);
        break;
    case QPrinter::AllPages:
        for (int p = 0; p < pageCount; ++p) range.push_back(p);
        break;
    }
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> sheets;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c) sheets.insert(sheets.end(), range.begin(), range.end());
    } else {
        for (int p : range) sheets.insert(sheets.end(), copies, p);
    }
    return sheets;
}

bool printReceipt(QPrinter& printer, const std::vector<RenderedPage>& pages, int currentPage) {
    printer.setFullPage(true);  // our margins are in the layout
    return paintPages(printer, pages, sheetsToPrint(printer, static_cast<int>(pages.size()), currentPage));
}

}  // namespace tamarek::report
