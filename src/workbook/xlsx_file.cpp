#include "workbook/xlsx_file.h"

#include "casetext/convert.h"
#include "store/path_text.h"
#include "store/platform_file.h"
#include "store/translation.h"
#include "workbook/quiet_standard_error.h"

#include <cerrno>

namespace tamarek {
namespace {

// The first and last days a spreadsheet holds as dates, as the desk counts
// days (since 30 December 1899): 1 January 1900 and 31 December 9999. Days
// from 1 March 1900 on carry the same number in both counts; before it the
// spreadsheet counts one more, for the 29 February 1900 it believes in.
constexpr double kFirstSpreadsheetDay = 2;
constexpr double kFirstSharedDay = 61;
constexpr double kLastSpreadsheetDay = 2958465;

// What went wrong when the workbook was put together: the system's reason
// (a full disk, say) in the case file's words, where there is one, else
// libxlsxwriter's own.
QString closeFailure(lxw_error e, int systemError) {
    if (systemError != 0) return platform::systemError(systemError).text();
    QString library = QString::fromUtf8(lxw_strerror(e));
    if (library.endsWith(QLatin1Char('.'))) library.chop(1);
    return library;
}

}  // namespace

lxw_error writeWorkbookDay(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, int days, lxw_format* date,
                           lxw_format* plain) {
    if (days >= kFirstSpreadsheetDay && days <= kLastSpreadsheetDay)
        return worksheet_write_number(sheet, row, col, days >= kFirstSharedDay ? days : days - 1, date);
    return worksheet_write_string(sheet, row, col, isoDate(days).toUtf8().constData(), plain);
}

lxw_error writeWorkbookCell(lxw_worksheet* sheet, lxw_row_t row, std::size_t column, const WorkbookCell& cell,
                            ColumnWidths& widths, lxw_format* plain, lxw_format* date) {
    const auto col = lxw_col_t(column);
    switch (cell.kind) {
    case WorkbookCell::Kind::Empty: break;
    case WorkbookCell::Kind::Text:
        widths.see(column, cell.text);
        return worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), plain);
    case WorkbookCell::Kind::Number:
        widths.see(column, QString::number(cell.number));
        return worksheet_write_number(sheet, row, col, cell.number, plain);
    case WorkbookCell::Kind::Day:
        widths.see(column, kWorkbookDateWidth);
        return writeWorkbookDay(sheet, row, col, static_cast<int>(cell.number), date, plain);
    }
    return LXW_NO_ERROR;
}

XlsxFile::XlsxFile(std::filesystem::path file) : file_(std::move(file)) {
    try {
        output_ = std::make_unique<FileReplacement>(file_);
    } catch (const IoError& e) {
        throw WorkbookError(translate("workbook", "%1: %2 (creating the workbook beside it); nothing was written")
                                .arg(pathText(file_), e.text()));
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;  // a sheet of a million cases may pass 4 GB of XML
    const QByteArray partName = pathText(output_->partName()).toUtf8();
    // Its temporary files beside the workbook, not in the system's temporary
    // folder: a full /tmp (a small tmpfs) made it put an empty part in the
    // workbook and say nothing. Beside it, they share the disk whose room the
    // workbook needs anyway, and any failure there is the workbook's own.
    QByteArray tmpdir = pathText(output_->partName().parent_path()).toUtf8();
    if (tmpdir.isEmpty()) tmpdir = ".";
    options.tmpdir = tmpdir.data();
    // libxlsxwriter prints its own "[ERROR]" lines on standard error when a
    // file cannot be made or written; the user gets one line of ours.
    const QuietStandardError quiet;
    book_ = workbook_new_opt(partName.constData(), &options);
    if (!book_) fail(translate("workbook", "the workbook could not be started"));
    header_ = workbook_add_format(book_);
    format_set_bold(header_);
}

XlsxFile::~XlsxFile() { discard(); }

void XlsxFile::discard() {
    // Unfinished: the rows go nowhere, and the part file with them.
    if (book_) lxw_workbook_free(book_);
    book_ = nullptr;
    output_.reset();
}

void XlsxFile::fail(const QString& reason) {
    discard();
    throw WorkbookError(translate("workbook", "%1: %2; nothing was written").arg(pathText(file_), reason));
}

lxw_format* XlsxFile::addFormat() { return workbook_add_format(book_); }

lxw_worksheet* XlsxFile::addSheet(const QString& name, const std::vector<QString>& headers) {
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet = nullptr;
    {
        const QuietStandardError quiet;  // the sheet's temporary file
        sheet = workbook_add_worksheet(book_, utf8.constData());
    }
    if (!sheet) fail(translate("workbook", "sheet %1 could not be added").arg(name));
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_set_paper(sheet, 9);
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_repeat_rows(sheet, 0, 0);
    worksheet_set_footer(sheet, "&L&F &A&R&P. oldal / &N");
    for (std::size_t c = 0; c < headers.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c].toUtf8().constData(), header_);
    return sheet;
}

void XlsxFile::endSheet(lxw_worksheet* sheet, const std::vector<double>& widths, lxw_row_t rows) {
    for (std::size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    worksheet_autofilter(sheet, 0, 0, rows - 1, lxw_col_t(widths.size() - 1));
}

void XlsxFile::finish() {
    // workbook_close frees the workbook, whatever it answers.
    errno = 0;
    lxw_error e = LXW_NO_ERROR;
    {
        const QuietStandardError quiet;
        e = workbook_close(book_);
    }
    const int systemError = e == LXW_NO_ERROR ? 0 : errno;
    book_ = nullptr;
    if (e != LXW_NO_ERROR) fail(closeFailure(e, systemError));
    try {
        // libxlsxwriter has said whether every byte landed; it tells no size
        // to check against.
        output_->putInPlace(std::nullopt);
    } catch (const Error& err) {
        if (!output_->placed()) fail(err.text());
        discard();  // the workbook is FILE now, only its folder's flush failed
        throw WorkbookError(QStringLiteral("%1: %2").arg(pathText(file_), err.text()));
    }
    output_.reset();
}

}  // namespace tamarek
