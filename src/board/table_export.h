// The table as it is shown (its filters, its search and its order) written
// to a workbook for the shop's manager: each case's own columns, then its
// state, its next deadline and the days left; an overdue row is marked.
#pragma once

#include <filesystem>

namespace tamarek::board {

class CaseTable;

// Throws WorkbookError with the file and the reason.
void exportTable(const CaseTable& table, const std::filesystem::path& file);

}  // namespace tamarek::board
