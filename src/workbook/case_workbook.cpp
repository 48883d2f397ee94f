#include "workbook/case_workbook.h"

#include "casetext/convert.h"
#include "casetext/phone_key.h"
#include "casetext/purchase_text.h"
#include "store/case_columns.h"
#include "workbook/column_widths.h"
#include "workbook/xlsx_file.h"

#include <QList>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

namespace tamarek {
namespace {

// Wider than this, a fault description wraps in its cell.
constexpr std::size_t kWrappedTextCap = 60;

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

std::size_t widthCap(const CaseField& column) { return column == field::hiba ? kWrappedTextCap : kWorkbookTextCap; }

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

}  // namespace

struct CaseWorkbook::Writer {
    explicit Writer(std::filesystem::path f) : file(std::move(f)) {}
    XlsxFile file;
    lxw_worksheet* sheet = nullptr;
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
    : casesPerSheet_(casesPerSheet), moreColumns_(std::move(moreColumns)),
      writer_(std::make_unique<Writer>(std::move(file))) {
    XlsxFile& book = writer_->file;
    for (Writer::Formats* f : {&writer_->normal, &writer_->marked}) {
        // A plain cell of a normal row needs no format of its own.
        if (f == &writer_->marked) f->plain = book.addFormat();
        f->date = book.addFormat();
        format_set_num_format(f->date, "yyyy-mm-dd");
        f->wrapped = book.addFormat();
        format_set_text_wrap(f->wrapped);
        format_set_align(f->wrapped, LXW_ALIGN_VERTICAL_TOP);
        f->forints = book.addFormat();
        format_set_num_format(f->forints, "#,##0");  // grouped as the spreadsheet's locale groups them
        if (f == &writer_->marked)
            for (lxw_format* m : {f->plain, f->date, f->wrapped, f->forints}) {
                format_set_pattern(m, LXW_PATTERN_SOLID);
                format_set_bg_color(m, kMarkedFill);
            }
    }
    startSheet();
}

// Unfinished: the writer's file removes its part.
CaseWorkbook::~CaseWorkbook() = default;

void CaseWorkbook::fail(const QString& reason) {
    const std::unique_ptr<Writer> gone = std::move(writer_);
    gone->file.fail(reason);
}

void CaseWorkbook::startSheet() {
    Writer& w = *writer_;
    ++w.sheets;
    const std::vector<QString> names = headers(moreColumns_);
    w.sheet = w.file.addSheet(sheetName(w.sheets), names);
    w.widths.emplace(names);
    w.row = 1;
}

void CaseWorkbook::endSheet() {
    Writer& w = *writer_;
    std::vector<double> widths;
    for (std::size_t c = 0; c < columns().size(); ++c)
        widths.push_back(w.widths->width(c, widthCap(columns()[c].field)));
    for (std::size_t c = columns().size(); c < columns().size() + moreColumns_.size(); ++c)
        widths.push_back(w.widths->width(c, kWorkbookTextCap));
    w.file.endSheet(w.sheet, widths, w.row);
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
            w.widths->see(c, kWorkbookDateWidth);
            e = writeWorkbookDay(w.sheet, w.row, col, *days, f.date, f.plain);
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
        if (more[m].kind == WorkbookCell::Kind::Empty)
            blank(lxw_col_t(c));
        else
            e = writeWorkbookCell(w.sheet, w.row, c, more[m], *w.widths, f.plain, f.date);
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
    const std::unique_ptr<Writer> done = std::move(writer_);
    done->file.finish();
}

}  // namespace tamarek
