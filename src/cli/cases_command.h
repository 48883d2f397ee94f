// tamarek-cases: reads a case file and answers from it on the command line,
// for shops that want their cases in a spreadsheet or want to know that the
// file is sound. It only reads; nothing here opens the case file to change it.
//
//   tamarek-cases list [FILE]
//   tamarek-cases find --serial TEXT [FILE]
//   tamarek-cases find --name TEXT [FILE]
//   tamarek-cases check [FILE]
//   tamarek-cases layout-check [FILE]   (FILE: the receipt layout)
//
// The commands are documented in docs/tamarek-cases.md and by --help.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tamarek::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitFindings = 1,  // check: the file holds something the desk would not have written
    kExitFailure = 2,   // bad command line, or the case file could not be read
};

// Runs one command. `args` are the words after the program's name, in the
// system's own encoding (a FILE is used as given; a search TEXT is decoded
// as the system's local 8-bit text). Results go to `out`, failures and
// usage errors to `err`; returns the exit code.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
