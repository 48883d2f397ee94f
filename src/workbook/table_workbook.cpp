#include "workbook/table_workbook.h"

#include "workbook/column_widths.h"
#include "workbook/xlsx_file.h"

#include <optional>

namespace tamarek {

struct TableWorkbook::Writer {
    explicit Writer(std::filesystem::path f) : file(std::move(f)) {}
    XlsxFile file;
    lxw_format* date = nullptr;
    lxw_worksheet* sheet = nullptr;
    int sheets = 0;
    lxw_row_t row = 0;  // the next row to write on the sheet
    std::optional<ColumnWidths> widths;
};

TableWorkbook::TableWorkbook(std::filesystem::path file, QString sheetName, std::vector<QString> headers,
                             std::uint32_t rowsPerSheet)
    : sheetName_(std::move(sheetName)), headers_(std::move(headers)), rowsPerSheet_(rowsPerSheet),
      writer_(std::make_unique<Writer>(std::move(file))) {
    writer_->date = writer_->file.addFormat();
    format_set_num_format(writer_->date, "yyyy-mm-dd");
    startSheet();
}

TableWorkbook::~TableWorkbook() = default;

void TableWorkbook::startSheet() {
    Writer& w = *writer_;
    ++w.sheets;
    const QString name = w.sheets == 1 ? sheetName_ : QStringLiteral("%1 %2").arg(sheetName_).arg(w.sheets);
    w.sheet = w.file.addSheet(name, headers_);
    w.widths.emplace(headers_);
    w.row = 1;
}

void TableWorkbook::endSheet() {
    Writer& w = *writer_;
    std::vector<double> widths;
    for (std::size_t c = 0; c < headers_.size(); ++c) widths.push_back(w.widths->width(c, kWorkbookTextCap));
    w.file.endSheet(w.sheet, widths, w.row);
}

void TableWorkbook::writeRow(std::span<const WorkbookCell> cells) {
    Writer& w = *writer_;
    if (w.row > rowsPerSheet_) {
        endSheet();
        startSheet();
    }
    lxw_error e = LXW_NO_ERROR;
    for (std::size_t c = 0; c < cells.size() && c < headers_.size() && e == LXW_NO_ERROR; ++c)
        e = writeWorkbookCell(w.sheet, w.row, c, cells[c], *w.widths, nullptr, w.date);
    if (e != LXW_NO_ERROR) {
        const std::unique_ptr<Writer> gone = std::move(writer_);
        gone->file.fail(QString::fromUtf8(lxw_strerror(e)));
    }
    ++w.row;
}

void TableWorkbook::finish() {
    endSheet();
    const std::unique_ptr<Writer> done = std::move(writer_);
    done->file.finish();
}

}  // namespace tamarek
