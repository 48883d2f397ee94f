// make_case_file [--shop DAYS] RECORDS PATH: writes a case file for
// measuring by hand or from the benchmark scripts. --shop makes a shop-like
// file over DAYS days for the manager's report (see writeShopCaseFile).
#include "case_file_generator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    const bool shop = argc == 5 && std::strcmp(argv[1], "--shop") == 0;
    if (argc != 3 && !shop) {
        std::fprintf(stderr, "usage: make_case_file [--shop DAYS] RECORDS PATH\n");
        return 2;
    }
    try {
        if (shop)
            tamarek::bench::writeShopCaseFile(argv[4], std::atoll(argv[3]), std::atoi(argv[2]));
        else
            tamarek::bench::writeCaseFile(argv[2], std::atoll(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_case_file: %s\n", e.what());
        return 1;
    }
    return 0;
}
