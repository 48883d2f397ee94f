// The state the main window and the browse window share for the whole run:
// the one handle on the case file and the one record buffer through which
// every read and write passes. Created once at start-up and handed to both.
#pragma once

#include "store/case_file.h"
#include "store/case_record.h"

namespace tamarek {

struct CaseStore {
    CaseFile file;
    TCaseRecord buffer;  // all zero bytes at start
};

}  // namespace tamarek
