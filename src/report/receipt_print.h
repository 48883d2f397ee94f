// Printing the receipt's pages on a printer the clerk chose in "Output
// Options": which pages, in which order, how many times.
#pragma once

#include "report/rendered_page.h"

#include <vector>

class QPrinter;
class QPrintDialog;

namespace tamarek::report {

inline const QString kOutputOptionsTitle = QStringLiteral("Output Options");

// The print dialog as the clerk sees it: its title, a page range of all
// pages, the page shown or from–to, copies and collate. Duplex and the
// printer's own properties come with the dialog where the printer has them.
void setUpOutputOptions(QPrintDialog& dialog, int pageCount, const QString& title = kOutputOptionsTitle);

// The sheets to print, as indices into the pages: the printer's range (the
// current page for "Current Page" or "Selection"), repeated for copies when
// the printing system does not make them itself, collated or not.
std::vector<int> sheetsToPrint(const QPrinter& printer, int pageCount, int currentPage);

// Prints the sheets; false when the printer could not be started.
bool printReceipt(QPrinter& printer, const std::vector<RenderedPage>& pages, int currentPage);

}  // namespace tamarek::report
