// Stands in for src/store/errors.h when the Windows file layer is built with
// MinGW for its test: there is no Qt for MinGW on the build machine, and the
// desk's IoError carries its text as a QString. The layer only names codes and
// throws, so this keeps the codes' names and what a test needs to read back:
// the code, and whether it is one of the table's or a system number the table
// has no entry for (the real IoError::unmapped, "I/O error <n>").
#pragma once

#include "store/error_codes.h"

#include <exception>

namespace tamarek {

class IoError : public std::exception, public IoErrorCodes {
public:
    explicit IoError(int code) : code_(code) {}
    static IoError unmapped(int systemCode) {
        IoError e(systemCode);
        e.fromTable_ = false;
        return e;
    }

    int code() const { return code_; }
    bool fromTable() const { return fromTable_; }
    const char* what() const noexcept override { return "IoError"; }

private:
    int code_;
    bool fromTable_ = true;
};

}  // namespace tamarek
