// tamarek-cases backup DEST_FOLDER [--keep N] [FILE]: the command line's side
// of src/backup, which does the work.
#pragma once

#include "cli/command_line.h"

#include <QtGlobal>

#include <ostream>

namespace tamarek::cli {

inline constexpr OptionSpec kKeepOption{
    "--keep", "N",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "then remove DEST_FOLDER's oldest backups beyond N (the new one counted); files with other names "
                      "are never touched, and only names that hold a real date and time count."),
    ValueKind::WholeNumber, 1};

// Takes the backup, named after the local time now, and says on `out` what
// it wrote and removed. Throws UsageError for a missing folder or a bad N,
// CommandFailure (exit 2) when the backup could not be made, and IoError
// when the case file cannot be read.
int runBackup(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
