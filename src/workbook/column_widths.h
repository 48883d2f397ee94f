// How wide each column of the workbook must be to show what it holds: the
// widest cell seen while the rows stream by (a cell of several lines counts
// its longest line), in characters, within sensible bounds.
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace tamarek {

class ColumnWidths {
public:
    // `headers`: the header row's texts; each column is at least as wide as
    // its header and the autofilter's button beside it.
    explicit ColumnWidths(const std::vector<QString>& headers);

    void see(std::size_t column, const QString& text);
    void see(std::size_t column, std::size_t characters);
    // In the spreadsheet's unit, the width of one digit. A column wider than
    // `cap` is cut to it (its cells wrap or run on).
    double width(std::size_t column, std::size_t cap) const;

private:
    std::vector<std::size_t> widest_;
};

}  // namespace tamarek
