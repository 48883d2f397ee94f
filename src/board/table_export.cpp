#include "board/table_export.h"

#include "board/case_table.h"
#include "workbook/case_workbook.h"

namespace tamarek::board {

void exportTable(const CaseTable& table, const std::filesystem::path& file) {
    CaseWorkbook book(
        file, {QStringLiteral("Állapot"), QStringLiteral("Következő határidő"), QStringLiteral("Hátralévő napok")});
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::int64_t position = table.positionAt(row);
        const TCaseRecord record = table.record(position);
        const auto text = [&](Column c) { return table.data(table.index(row, static_cast<int>(c))).toString(); };
        const std::int32_t next = table.nextDue(position);
        const WorkbookCell more[] = {WorkbookCell::ofText(text(Column::State)),
                                     next == caselife::kNoDay ? WorkbookCell{} : WorkbookCell::ofDay(next),
                                     WorkbookCell::ofText(text(Column::DaysLeft))};
        book.writeCase(record.view(), more, table.urgency(position) == caselife::Urgency::Overdue);
    }
    book.finish();
}

}  // namespace tamarek::board
