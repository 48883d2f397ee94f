#include "workbook/column_widths.h"

#include <algorithm>

namespace tamarek {
namespace {

// Room for the autofilter's drop-down button beside a header's text.
constexpr std::size_t kFilterButton = 3;
// Room either side of the text, as a spreadsheet's own "fit" leaves.
constexpr double kPadding = 1.0;

}  // namespace

ColumnWidths::ColumnWidths(const std::vector<QString>& headers) {
    for (const QString& h : headers) widest_.push_back(static_cast<std::size_t>(h.size()) + kFilterButton);
}

void ColumnWidths::see(std::size_t column, std::size_t characters) {
    widest_[column] = std::max(widest_[column], characters);
}

void ColumnWidths::see(std::size_t column, const QString& text) {
    qsizetype line = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            see(column, static_cast<std::size_t>(line));
            line = 0;
        } else {
            ++line;
        }
    }
    see(column, static_cast<std::size_t>(line));
}

double ColumnWidths::width(std::size_t column, std::size_t cap) const {
    return static_cast<double>(std::min(widest_[column], cap)) + kPadding;
}

}  // namespace tamarek
