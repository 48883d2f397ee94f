// The count of a plain test program run under wine, as no test framework is
// built for MinGW here: each failed check is printed as it fails, then
// "N passed, N failed", and the program exits 1 on any failure.
#pragma once

#include <cstdio>
#include <string>

namespace tamarek::testing {

struct Tally {
    int passed = 0;
    int failed = 0;

    void check(bool ok, const std::string& what) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            std::printf("FAILED: %s\n", what.c_str());
        }
    }

    // Prints the count; the program's exit status.
    int end() const {
        std::printf("%d passed, %d failed\n", passed, failed);
        return failed == 0 ? 0 : 1;
    }
};

}  // namespace tamarek::testing
