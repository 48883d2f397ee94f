#include "cli/progress.h"

#include <io.h>

namespace tamarek::cli {

// A console; a pipe or a file (the service's log) is none.
bool isTerminal(int standardStream) { return _isatty(standardStream) != 0; }

}  // namespace tamarek::cli
