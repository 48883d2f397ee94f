// tamarek-cases layout-check [FILE]: every problem in a hand-edited receipt
// layout, one a line, where the desk would only say "Invalid Project Format".
// FILE defaults to the desk's own "Project1.rav" in the working directory,
// and then the case board's "Jegyzokonyv.rav" beside it is checked too when
// there is one.
#pragma once

#include "cli/command_line.h"

#include <ostream>

namespace tamarek::cli {

// Prints `FILE:LINE:COLUMN: PATH: what was expected, found what` for each
// problem and returns kExitFindings, or one "no problems" line and kExitOk.
// Throws CommandFailure (kExitFailure) when the file cannot be read at all.
int runLayoutCheck(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
