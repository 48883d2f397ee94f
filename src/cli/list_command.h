// tamarek-cases list [FILE]: every whole record, in file order, as CSV on
// the standard output or, with --xlsx FILE, as a workbook. find writes its
// matches the same way.
#pragma once

#include "cli/case_filter.h"
#include "cli/command_line.h"
#include "store/case_record.h"

#include <QtGlobal>

#include <functional>
#include <ostream>

namespace tamarek::cli {

inline constexpr OptionSpec kXlsxOption{"--xlsx", "FILE",
                                        QT_TRANSLATE_NOOP("tamarek-cases", "write the workbook FILE, not CSV.")};

// The cases that `filter` and `wanted` both take, as CSV on `out` or into the
// workbook that --xlsx names. The CSV's header goes out, and the workbook is
// begun, only once the case file is open, so a file that cannot be read
// leaves nothing behind. Throws CommandFailure when the workbook cannot be
// written or would replace the case file, IoError when the case file cannot
// be read. A long scan shows its progress on `err` (cli/progress.h).
void writeCases(const Arguments& args, const CaseFilter& filter, const std::function<bool(const RecordView&)>& wanted,
                std::ostream& out, std::ostream& err);

int runList(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
