// One .xlsx file being written through libxlsxwriter, as each of the
// program's workbooks is (the case sheets, case_workbook.h, and the plain
// tables, table_workbook.h); for this folder's writers only.
//
// - Constant-memory mode, with zip64 and its temporary files beside the
//   workbook, on the disk whose room it needs anyway.
// - Written under a part name beside FILE (FileReplacement) and put in place
//   by finish() only when whole; a failure removes the part file and throws
//   WorkbookError with FILE and the reason.
// - Each sheet alike: a bold header row that stays in view and carries an
//   autofilter over the rows, each column as wide as its cells (ColumnWidths),
//   and on paper A4 across, every column on one page's width, the header row
//   on every page, and the file's name and the page number at the foot.
#pragma once

#include "store/file_replacement.h"
#include "workbook/column_widths.h"
#include "workbook/workbook_cell.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace tamarek {

// Beyond any of the case file's fields: a column is never wider.
inline constexpr std::size_t kWorkbookTextCap = 255;
// A day cell's width, yyyy-mm-dd.
inline constexpr std::size_t kWorkbookDateWidth = 10;

class XlsxFile {
public:
    // Creates the part file at once.
    explicit XlsxFile(std::filesystem::path file);
    ~XlsxFile();  // unfinished: the part file is removed
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    lxw_format* addFormat();
    // A sheet set up as every sheet is, its header row written in bold; its
    // rows begin at 1.
    lxw_worksheet* addSheet(const QString& name, const std::vector<QString>& headers);
    // The sheet's column widths and its filter over its `rows` rows, the
    // header's included.
    void endSheet(lxw_worksheet* sheet, const std::vector<double>& widths, lxw_row_t rows);
    // Closes the workbook and puts it in place under FILE.
    void finish();
    // Drops the workbook and its part file, and throws WorkbookError.
    [[noreturn]] void fail(const QString& reason);

private:
    void discard();

    std::filesystem::path file_;
    std::unique_ptr<FileReplacement> output_;
    lxw_workbook* book_ = nullptr;
    lxw_format* header_ = nullptr;
};

// A day cell: a date shown yyyy-mm-dd where the spreadsheet holds the day,
// else the day written as that text.
lxw_error writeWorkbookDay(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, int days, lxw_format* date,
                           lxw_format* plain);

// One cell of a text, a number or a day, in `plain` (a day in `date`), seen
// by `widths` as column `column`; an empty one writes nothing.
lxw_error writeWorkbookCell(lxw_worksheet* sheet, lxw_row_t row, std::size_t column, const WorkbookCell& cell,
                            ColumnWidths& widths, lxw_format* plain, lxw_format* date);

}  // namespace tamarek
