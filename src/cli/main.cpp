// tamarek-cases: the command-line companion of the desk. See cases_command.h.
#include "cli/cases_command.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The CSV carries its own CR LF; text mode would turn each into CR CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tamarek::cli::run(args, std::cout, std::cerr);
}
