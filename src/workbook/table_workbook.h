// A list as a real .xlsx workbook: a header and rows of texts, numbers and
// days, for the lists that are not of cases (counts per product, per
// customer, per desk).
//
// - Set up as the case workbooks are (xlsx_file.h): the bold header row stays
//   in view and carries an autofilter, each column is as wide as its widest
//   cell, the page prints A4 across with the header on every page, and the
//   file appears under FILE only when it is whole.
// - A number cell is a number the spreadsheet sums and sorts; a text keeps
//   its leading zeros; a day is a date shown yyyy-mm-dd.
// - Rows beyond a sheet's 1 048 575 continue on "NAME 2", "NAME 3", ...,
//   each with its header.
#pragma once

#include "workbook/workbook_cell.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace tamarek {

class TableWorkbook {
public:
    static constexpr std::uint32_t kRowsPerSheet = 1048575;

    // Creates the part file at once; throws WorkbookError. `rowsPerSheet` is
    // for tests.
    TableWorkbook(std::filesystem::path file, QString sheetName, std::vector<QString> headers,
                  std::uint32_t rowsPerSheet = kRowsPerSheet);
    ~TableWorkbook();  // an unfinished workbook's part file is removed
    TableWorkbook(const TableWorkbook&) = delete;
    TableWorkbook& operator=(const TableWorkbook&) = delete;

    // One row, its cells in the header's order (cells beyond it are left
    // out). After a throw the workbook is gone and takes no more calls.
    void writeRow(std::span<const WorkbookCell> cells);
    void finish();

private:
    struct Writer;
    void startSheet();
    void endSheet();

    QString sheetName_;
    std::vector<QString> headers_;
    std::uint32_t rowsPerSheet_;
    std::unique_ptr<Writer> writer_;
};

}  // namespace tamarek
