// make_case_file RECORDS PATH: writes a case file for measuring by hand or
// from compare_grep.sh.
#include "case_file_generator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_case_file RECORDS PATH\n");
        return 2;
    }
    try {
        tamarek::bench::writeCaseFile(argv[2], std::atoll(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_case_file: %s\n", e.what());
        return 1;
    }
    return 0;
}
