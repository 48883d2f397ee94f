// tamarek-cases report: the manager's report of the cases, a thin adapter
// from the command line to src/manager_report.
//
//   tamarek-cases report [--from DATE] [--to DATE] [-o FILE.pdf|FILE.png] [FILE]
#pragma once

#include "cli/command_line.h"

#include <QtGlobal>

#include <ostream>

namespace tamarek::cli {

inline constexpr OptionSpec kOutputOption{
    "-o", "FILE",
    QT_TRANSLATE_NOOP(
        "tamarek-cases",
        "the report's file, a PDF or a PNG image by its name; without -o, \"jelentes.pdf\" in the current "
        "directory. A file of that name is replaced only once the new report is whole on the disk.")};

// Reads the cases the filter takes in one pass and writes the report to -o
// (default "jelentes.pdf" in the working directory). No case is no failure:
// the report says so. Throws UsageError for an -o that is not a .pdf or .png
// name, CommandFailure (exit 2) when the report cannot be written, and
// IoError when the case file cannot be read; then no report is written.
int runReport(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
