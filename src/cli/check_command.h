// tamarek-cases check [FILE]: whether the file holds only what the desk
// writes. One line for each thing in a record that the desk never writes,
// then the number of whole records, the partial record at the end and how
// many records had findings.
#pragma once

#include "cli/command_line.h"

#include <ostream>

namespace tamarek::cli {

// kExitFindings when a record holds what the desk would not have written or
// the file ends in a partial record; kExitOk otherwise. Throws IoError when
// the file cannot be read.
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
