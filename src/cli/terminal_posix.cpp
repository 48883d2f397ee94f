#include "cli/progress.h"

#include <unistd.h>

namespace tamarek::cli {

bool isTerminal(int standardStream) { return isatty(standardStream) == 1; }

}  // namespace tamarek::cli
