#include "workbook/case_workbook.h"

#include "casetext/convert.h"
#include "casetext/phone_key.h"
#include "casetext/purchase_text.h"
#include "store/case_columns.h"
#include "store/path_text.h"
#include "store/platform_file.h"
#include "store/translation.h"
#include "workbook/column_widths.h"
#include "workbook/quiet_standard_error.h"

#include <xlsxwriter.h>

#include <algorithm>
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

// A row shows at most this many lines of a cell; the cell holds the rest.
constexpr int kMaxRowLines = 10;
// The height of one line of the default font (Calibri 11), in points.
constexpr double kLineHeight = 15;

// The workbook's columns: the case's fields in the CSV's order, and beside
// the phone and the price what a manager sorts, sums and filters by: the
// customer's national number (PhoneKey) and the price in forints.
enum class Derived { None, Customer, Forints };
struct Column {
    CaseField field;
    Derived derived = Derived::None;
};
const std::vector<Column>& columns() {
    static const std::vector<Column> all = [] {
        std::vector<Column> c;
        for (const CaseField& f : kCaseColumns) {
            c.push_back({f});
            if (f == field::telsz) c.push_back({f, Derived::Customer});
            if (f == field::ar) c.push_back({f, Derived::Forints});
        }
        return c;
    }();
    return all;
}

std::size_t widthCap(const CaseField& column) { return column == field::hiba ? kWrappedTextCap : kTextCap; }

QString sheetName(int number) { return number == 1 ? QStringLiteral("Ügyek") : QStringLiteral("Ügyek %1").arg(number); }

// The fill of a marked row: the pale red that spreadsheets use for "bad".
constexpr lxw_color_t kMarkedFill = 0xFFC7CE;

std::vector<QString> headers(const std::vector<QString>& more) {
    std::vector<QString> h;
    for (const Column& c : columns()) {
        switch (c.derived) {
        case Derived::None: h.push_back(fieldName(c.field)); break;
        case Derived::Customer: h.push_back(QStringLiteral("ügyfél (telefon)")); break;
        case Derived::Forints: h.push_back(QStringLiteral("ár (Ft)")); break;
        }
    }
    h.insert(h.end(), more.begin(), more.end());
    return h;
}

// The lines a cell of `text` shows in a column `cap` characters wide: each
// of its lines, and each of those wrapped at the width. The column's width
// is only known once every row is written, but it is the cap whenever a
// line is longer, so counting against the cap is exact.
int shownLines(const QString& text, std::size_t cap) {
    int lines = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        lines += std::max<int>(1, static_cast<int>((static_cast<std::size_t>(line.size()) + cap - 1) / cap));
    return lines;
}

// CR LF (and a lone CR) as the cell's line break, LF.
QString cellLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A day cell: a date shown yyyy-mm-dd where the spreadsheet holds the day,
// else the day written as that text.
lxw_error writeDay(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, int days, lxw_format* date, lxw_format* plain) {
    if (days >= kFirstSpreadsheetDay && days <= kLastSpreadsheetDay)
        return worksheet_write_number(sheet, row, col, days >= kFirstSharedDay ? days : days - 1, date);
    return worksheet_write_string(sheet, row, col, isoDate(days).toUtf8().constData(), plain);
}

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

struct CaseWorkbook::Writer {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* header = nullptr;
    // The formats of a cell, as it stands and in a marked row.
    struct Formats {
        lxw_format* plain = nullptr;
        lxw_format* date = nullptr;
        lxw_format* wrapped = nullptr;
        lxw_format* forints = nullptr;
    };
    Formats normal;
    Formats marked;
    int sheets = 0;
    lxw_row_t row = 0;  // the next row to write on the sheet
    std::optional<ColumnWidths> widths;
};

CaseWorkbook::CaseWorkbook(std::filesystem::path file, std::uint32_t casesPerSheet)
    : CaseWorkbook(std::move(file), {}, casesPerSheet) {}

CaseWorkbook::CaseWorkbook(std::filesystem::path file, std::vector<QString> moreColumns, std::uint32_t casesPerSheet)
    : file_(std::move(file)), casesPerSheet_(casesPerSheet), moreColumns_(std::move(moreColumns)),
      writer_(std::make_unique<Writer>()) {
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
    writer_->book = workbook_new_opt(partName.constData(), &options);
    if (!writer_->book) fail(translate("workbook", "the workbook could not be started"));
    writer_->header = workbook_add_format(writer_->book);
    format_set_bold(writer_->header);
    for (Writer::Formats* f : {&writer_->normal, &writer_->marked}) {
        // A plain cell of a normal row needs no format of its own.
        if (f == &writer_->marked) f->plain = workbook_add_format(writer_->book);
        f->date = workbook_add_format(writer_->book);
        format_set_num_format(f->date, "yyyy-mm-dd");
        f->wrapped = workbook_add_format(writer_->book);
        format_set_text_wrap(f->wrapped);
        format_set_align(f->wrapped, LXW_ALIGN_VERTICAL_TOP);
        f->forints = workbook_add_format(writer_->book);
        format_set_num_format(f->forints, "#,##0");  // grouped as the spreadsheet's locale groups them
        if (f == &writer_->marked)
            for (lxw_format* m : {f->plain, f->date, f->wrapped, f->forints}) {
                format_set_pattern(m, LXW_PATTERN_SOLID);
                format_set_bg_color(m, kMarkedFill);
            }
    }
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
    {
        const QuietStandardError quiet;  // the sheet's temporary file
        w.sheet = workbook_add_worksheet(w.book, name.constData());
    }
    if (!w.sheet) fail(translate("workbook", "sheet %1 could not be added").arg(sheetName(w.sheets)));
    worksheet_freeze_panes(w.sheet, 1, 0);
    // On paper: A4 across, every column on one page's width, the header row
    // on every page, and the file's name and the page number at the foot.
    worksheet_set_paper(w.sheet, 9);
    worksheet_set_landscape(w.sheet);
    worksheet_fit_to_pages(w.sheet, 1, 0);
    worksheet_repeat_rows(w.sheet, 0, 0);
    worksheet_set_footer(w.sheet, "&L&F &A&R&P. oldal / &N");
    const std::vector<QString> names = headers(moreColumns_);
    for (std::size_t c = 0; c < names.size(); ++c)
        worksheet_write_string(w.sheet, 0, lxw_col_t(c), names[c].toUtf8().constData(), w.header);
    w.widths.emplace(names);
    w.row = 1;
}

void CaseWorkbook::endSheet() {
    Writer& w = *writer_;
    for (std::size_t c = 0; c < columns().size(); ++c)
        worksheet_set_column(w.sheet, lxw_col_t(c), lxw_col_t(c), w.widths->width(c, widthCap(columns()[c].field)),
                             nullptr);
    const std::size_t all = columns().size() + moreColumns_.size();
    for (std::size_t c = columns().size(); c < all; ++c)
        worksheet_set_column(w.sheet, lxw_col_t(c), lxw_col_t(c), w.widths->width(c, kTextCap), nullptr);
    worksheet_autofilter(w.sheet, 0, 0, w.row - 1, lxw_col_t(all - 1));
}

void CaseWorkbook::writeCase(const RecordView& record, std::span<const WorkbookCell> more, bool marked) {
    Writer& w = *writer_;
    if (w.row > casesPerSheet_) {
        endSheet();
        startSheet();
    }
    const Writer::Formats& f = marked ? w.marked : w.normal;
    lxw_error e = LXW_NO_ERROR;
    // An empty cell of a marked row is written blank, for its fill.
    const auto blank = [&](lxw_col_t col) {
        if (f.plain) e = worksheet_write_blank(w.sheet, w.row, col, f.plain);
    };
    int lines = 1;
    for (std::size_t c = 0; c < columns().size() && e == LXW_NO_ERROR; ++c) {
        const CaseField& column = columns()[c].field;
        const auto col = lxw_col_t(c);
        if (columns()[c].derived == Derived::Customer) {
            const PhoneKey customer = PhoneKey::of(record.rawText(column));
            if (customer.empty()) {
                blank(col);
                continue;
            }
            w.widths->see(c, customer.size());
            // A text, so a foreign number keeps its leading "00".
            e = worksheet_write_string(w.sheet, w.row, col, customer.digits().c_str(), f.plain);
            continue;
        }
        if (columns()[c].derived == Derived::Forints) {
            const std::optional<std::int64_t> forints = readPrice(record);
            if (!forints) {
                blank(col);  // no price: an empty cell, which a sum leaves out
                continue;
            }
            char shown[24];
            // Its digits and a group separator every three.
            const auto digits = static_cast<std::size_t>(
                std::to_chars(std::begin(shown), std::end(shown), *forints).ptr - shown);
            w.widths->see(c, digits + (digits - 1) / 3);
            e = worksheet_write_number(w.sheet, w.row, col, static_cast<double>(*forints), f.forints);
            continue;
        }
        switch (column.kind) {
        case FieldKind::Serial: {
            // Its width as shown, counted without making a text per case.
            const std::int32_t serial = record.sorszam();
            char shown[12];  // "-2147483648"
            w.widths->see(
                c, static_cast<std::size_t>(std::to_chars(std::begin(shown), std::end(shown), serial).ptr - shown));
            e = worksheet_write_number(w.sheet, w.row, col, serial, f.plain);
            break;
        }
        case FieldKind::Date: {
            const std::optional<int> days = storedDay(record.datum());
            if (!days) {
                blank(col);  // no date: an empty cell
                break;
            }
            w.widths->see(c, kDateWidth);
            e = writeDay(w.sheet, w.row, col, *days, f.date, f.plain);
            break;
        }
        case FieldKind::Text: {
            const QString text = cellLines(record.text(column));
            if (text.isEmpty()) {
                blank(col);
                break;
            }
            w.widths->see(c, text);
            const bool wraps = text.contains(QLatin1Char('\n'));
            if (wraps) lines = std::max(lines, shownLines(text, widthCap(column)));
            e = worksheet_write_string(w.sheet, w.row, col, text.toUtf8().constData(), wraps ? f.wrapped : f.plain);
            break;
        }
        }
    }
    for (std::size_t m = 0; m < more.size() && m < moreColumns_.size() && e == LXW_NO_ERROR; ++m) {
        const std::size_t c = columns().size() + m;
        const auto col = lxw_col_t(c);
        const WorkbookCell& cell = more[m];
        switch (cell.kind) {
        case WorkbookCell::Kind::Empty: blank(col); break;
        case WorkbookCell::Kind::Text:
            w.widths->see(c, cell.text);
            e = worksheet_write_string(w.sheet, w.row, col, cell.text.toUtf8().constData(), f.plain);
            break;
        case WorkbookCell::Kind::Number:
            w.widths->see(c, QString::number(cell.number));
            e = worksheet_write_number(w.sheet, w.row, col, cell.number, f.plain);
            break;
        case WorkbookCell::Kind::Day:
            w.widths->see(c, kDateWidth);
            e = writeDay(w.sheet, w.row, col, static_cast<int>(cell.number), f.date, f.plain);
            break;
        }
    }
    // A spreadsheet keeps a row one line high whatever its cells hold, and
    // LibreOffice then prints a cell's second line over its first: the row
    // is made as high as its lines.
    if (e == LXW_NO_ERROR && lines > 1)
        e = worksheet_set_row(w.sheet, w.row, kLineHeight * std::min(lines, kMaxRowLines), nullptr);
    if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)));
    ++w.row;
}

void CaseWorkbook::finish() {
    endSheet();
    // workbook_close frees the workbook, whatever it answers.
    errno = 0;
    lxw_error e = LXW_NO_ERROR;
    {
        const QuietStandardError quiet;
        e = workbook_close(writer_->book);
    }
    const int systemError = e == LXW_NO_ERROR ? 0 : errno;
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
