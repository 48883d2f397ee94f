// Cases in a real .xlsx workbook, for the shop's manager: one row per case in
// the columns of kCaseColumns (the CSV's), under a bold header row that stays
// in view and carries an autofilter.
//
// - sorszam is a number cell; datum a date cell shown as yyyy-mm-dd (a day
//   the spreadsheet cannot hold as a date, before 1 January 1900, is written
//   as that text; a stored value that is no date leaves the cell empty);
//   hiba keeps its lines (CR LF becomes the cell's LF) in a wrapped cell.
// - Each column is as wide as its widest cell (hiba at most 60 characters,
//   then it wraps), measured while the rows stream by; libxlsxwriter puts the
//   widths in the file when it closes it, after the rows.
// - Memory stays flat however many cases there are: libxlsxwriter's
//   constant-memory mode writes each row to a temporary file once the next
//   begins.
// - A sheet holds at most 1 048 575 cases, a spreadsheet's row limit; more
//   continue on "Ügyek 2", "Ügyek 3", ..., each with its header, filter and
//   widths.
// - A command may add columns after the case's own (status: the state and
//   deadlines), and mark a row that needs attention (an overdue case): every
//   cell of a marked row, empty ones too, has a light red fill. The colour
//   is never the only sign; the command says why in a column of its own.
// - The workbook is written under a part name beside FILE, flushed to the
//   disk and renamed to FILE only when it is whole (a FileReplacement): FILE
//   is either what it was before or the complete workbook. A failure removes
//   the part file and throws WorkbookError with FILE and the reason.
#pragma once

#include "store/case_record.h"
#include "workbook/workbook_cell.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace tamarek {

class CaseWorkbook {
public:
    // A spreadsheet's limit: 1 048 576 rows, the first the header.
    static constexpr std::uint32_t kCasesPerSheet = 1048575;

    // Creates the part file at once, so that a folder that cannot be written
    // fails before a single case is read. `casesPerSheet` is for tests that
    // fill a sheet without writing a million cases.
    explicit CaseWorkbook(std::filesystem::path file, std::uint32_t casesPerSheet = kCasesPerSheet);
    // With `moreColumns` after the case's own, headed by these names.
    CaseWorkbook(std::filesystem::path file, std::vector<QString> moreColumns,
                 std::uint32_t casesPerSheet = kCasesPerSheet);
    ~CaseWorkbook();  // an unfinished workbook's part file is removed
    CaseWorkbook(const CaseWorkbook&) = delete;
    CaseWorkbook& operator=(const CaseWorkbook&) = delete;

    // After either throws, the workbook is gone and takes no more calls.
    // `more` holds the cells of the added columns, in their order; `marked`
    // fills the row.
    void writeCase(const RecordView& record, std::span<const WorkbookCell> more = {}, bool marked = false);
    // Closes the workbook and puts it in place under FILE.
    void finish();

private:
    struct Writer;
    void startSheet();
    void endSheet();
    [[noreturn]] void fail(const QString& reason);

    std::uint32_t casesPerSheet_;
    std::vector<QString> moreColumns_;
    std::unique_ptr<Writer> writer_;
};

}  // namespace tamarek
