#include "workbook/case_workbook.h"

#include "casetext/convert.h"
#include "store/case_columns.h"
#include "store/path_text.h"
#include "store/platform_file.h"
#include "store/translation.h"
#include "workbook/column_widths.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <iterator>
#include <optional>

namespace tamarek {
namespace {

constexpr std::size_t kDateWidth = 10;  // yyyy-mm-dd
// Wider than this, a fault description wraps in its cell.
constexpr std::size_t kWrappedTextCap = 60;
// Beyond any of the case file's fields.
constexpr std::size_t kTextCap = 255;

// The first and last days a spreadsheet holds as dates, as the desk counts
// days (since 30 December 1899): 1 January 1900 and 31 December 9999. Days
// from 1 March 1900 on carry the same number in both counts; before it the
// spreadsheet counts one more, for the 29 February 1900 it believes in.
constexpr double kFirstSpreadsheetDay = 2;
constexpr double kFirstSharedDay = 61;
constexpr double kLastSpreadsheetDay = 2958465;

std::size_t widthCap(const CaseField& column) { return column == field::hiba ? kWrappedTextCap : kTextCap; }

QString sheetName(int number) { return number == 1 ? QStringLiteral("Ügyek") : QStringLiteral("Ügyek %1").arg(number); }

std::vector<QString> headers() {
    std::vector<QString> h;
    for (const CaseField& c : kCaseColumns) h.push_back(fieldName(c));
    return h;
}

// CR LF (and a lone CR) as the cell's line break, LF.
QString cellLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// What went wrong when the workbook was put together: the system's reason
// (a full disk, say) in the case file's words, where there is one, and
// libxlsxwriter's own.
QString closeFailure(lxw_error e, int systemError) {
    QString library = QString::fromUtf8(lxw_strerror(e));
    if (library.endsWith(QLatin1Char('.'))) library.chop(1);
    if (systemError == 0) return library;
    return QStringLiteral("%1 (%2)").arg(platform::systemError(systemError).text(), library);
}

}  // namespace

struct CaseWorkbook::Writer {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* header = nullptr;
    lxw_format* date = nullptr;
    lxw_format* wrapped = nullptr;
    int sheets = 0;
    lxw_row_t row = 0;  // the next row to write on the sheet
    std::optional<ColumnWidths> widths;
};

CaseWorkbook::CaseWorkbook(std::filesystem::path file, std::uint32_t casesPerSheet)
    : file_(std::move(file)), casesPerSheet_(casesPerSheet), writer_(std::make_unique<Writer>()) {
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
    writer_->book = workbook_new_opt(partName.constData(), &options);
    if (!writer_->book) fail(translate("workbook", "the workbook could not be started"));
    writer_->header = workbook_add_format(writer_->book);
    format_set_bold(writer_->header);
    writer_->date = workbook_add_format(writer_->book);
    format_set_num_format(writer_->date, "yyyy-mm-dd");
    writer_->wrapped = workbook_add_format(writer_->book);
    format_set_text_wrap(writer_->wrapped);
    format_set_align(writer_->wrapped, LXW_ALIGN_VERTICAL_TOP);
    startSheet();
}

CaseWorkbook::~CaseWorkbook() { discard(); }

void CaseWorkbook::discard() {
    if (!writer_) return;
    // Unfinished: the rows go nowhere, and the part file with them.
    if (writer_->book) lxw_workbook_free(writer_->book);
    writer_.reset();
    output_.reset();
}

void CaseWorkbook::fail(const QString& reason) {
    discard();
    throw WorkbookError(translate("workbook", "%1: %2; nothing was written").arg(pathText(file_), reason));
}

void CaseWorkbook::startSheet() {
    Writer& w = *writer_;
    ++w.sheets;
    const QByteArray name = sheetName(w.sheets).toUtf8();
    w.sheet = workbook_add_worksheet(w.book, name.constData());
    if (!w.sheet) fail(translate("workbook", "sheet %1 could not be added").arg(sheetName(w.sheets)));
    worksheet_freeze_panes(w.sheet, 1, 0);
    const std::vector<QString> names = headers();
    for (std::size_t c = 0; c < names.size(); ++c)
        worksheet_write_string(w.sheet, 0, lxw_col_t(c), names[c].toUtf8().constData(), w.header);
    w.widths.emplace(names);
    w.row = 1;
}

void CaseWorkbook::endSheet() {
    Writer& w = *writer_;
    for (std::size_t c = 0; c < kCaseColumns.size(); ++c)
        worksheet_set_column(w.sheet, lxw_col_t(c), lxw_col_t(c), w.widths->width(c, widthCap(kCaseColumns[c])),
                             nullptr);
    worksheet_autofilter(w.sheet, 0, 0, w.row - 1, lxw_col_t(kCaseColumns.size() - 1));
}

void CaseWorkbook::writeCase(const RecordView& record) {
    Writer& w = *writer_;
    if (w.row > casesPerSheet_) {
        endSheet();
        startSheet();
    }
    lxw_error e = LXW_NO_ERROR;
    for (std::size_t c = 0; c < kCaseColumns.size() && e == LXW_NO_ERROR; ++c) {
        const CaseField& column = kCaseColumns[c];
        const auto col = lxw_col_t(c);
        switch (column.kind) {
        case FieldKind::Serial: {
            // Its width as shown, counted without making a text per case.
            const std::int32_t serial = record.sorszam();
            char shown[12];  // "-2147483648"
            w.widths->see(
                c, static_cast<std::size_t>(std::to_chars(std::begin(shown), std::end(shown), serial).ptr - shown));
            e = worksheet_write_number(w.sheet, w.row, col, serial, nullptr);
            break;
        }
        case FieldKind::Date: {
            const std::optional<int> days = storedDay(record.datum());
            if (!days) break;  // no date: an empty cell
            w.widths->see(c, kDateWidth);
            if (*days >= kFirstSpreadsheetDay && *days <= kLastSpreadsheetDay)
                e = worksheet_write_number(w.sheet, w.row, col, *days >= kFirstSharedDay ? *days : *days - 1, w.date);
            else
                e = worksheet_write_string(w.sheet, w.row, col, isoDate(*days).toUtf8().constData(), nullptr);
            break;
        }
        case FieldKind::Text: {
            const QString text = cellLines(record.text(column));
            if (text.isEmpty()) break;
            w.widths->see(c, text);
            const bool lines = text.contains(QLatin1Char('\n'));
            e = worksheet_write_string(w.sheet, w.row, col, text.toUtf8().constData(), lines ? w.wrapped : nullptr);
            break;
        }
        }
    }
    if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)));
    ++w.row;
}

void CaseWorkbook::finish() {
    endSheet();
    // workbook_close frees the workbook, whatever it answers.
    errno = 0;
    const lxw_error e = workbook_close(writer_->book);
    const int systemError = errno;
    writer_->book = nullptr;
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
    writer_.reset();
    output_.reset();
}

}  // namespace tamarek
