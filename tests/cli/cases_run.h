// tamarek-cases run in this process, with what it wrote to its output and
// error streams.
#pragma once

#include "cli/cases_command.h"

#include <sstream>
#include <string>
#include <vector>

namespace tamarek::testing {

struct CasesResult {
    int code;
    std::string out;
    std::string err;
};

inline CasesResult runCases(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::run(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace tamarek::testing
