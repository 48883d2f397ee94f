// tamarek-cases: reads a case file and answers from it on the command line,
// for shops that want their cases in a spreadsheet, a report or a backup,
// want to know that the file is sound, or send it to the head office. It only
// reads; nothing here opens the case file to change it.
//
//   tamarek-cases list [FILE]                   (CSV, or --xlsx FILE)
//   tamarek-cases find --serial TEXT [FILE]
//   tamarek-cases find --name TEXT [FILE]
//   tamarek-cases check [FILE]
//   tamarek-cases backup DEST_FOLDER [--keep N] [FILE]
//   tamarek-cases layout-check [FILE]           (FILE: the receipt layout)
//   tamarek-cases report [--from DATE] [--to DATE] [-o FILE.pdf|FILE.png] [FILE]
//   tamarek-cases sync --desk ID --db CONNINFO [--watch] [FILE]
//
// Its lines are in Hungarian under a Hungarian locale and in English
// otherwise (tamarek-cases_hu.ts). Every command refuses a FILE that is a
// named pipe or a device before it opens anything, and whatever a command meets that none of them expects
// ends it with one line and exit status 2. The commands are documented in
// docs/tamarek-cases.md and by --help.
#pragma once

#include "cli/command_line.h"

#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tamarek::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitFindings = 1,  // check: the file holds something the desk would not have written
    kExitFailure = 2,   // bad command line, the case file could not be read, or anything else failed
};

// Runs one command. `args` are the words after the program's name, in the
// system's own encoding (a FILE is used as given; a search TEXT is decoded
// as the system's local 8-bit text). Results go to `out`, failures and
// usage errors to `err`; returns the exit code.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The commands, in the order --help shows them, as the parser reads them.
std::span<const CommandSpec> commandTable();

}  // namespace tamarek::cli
