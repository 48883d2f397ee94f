#include "workbook/quiet_standard_error.h"

#include <fcntl.h>
#include <io.h>
#include <cerrno>
#include <cstdio>

namespace tamarek {

QuietStandardError::QuietStandardError() {
    const int error = errno;
    std::fflush(stderr);
    const int nowhere = _open("NUL", _O_WRONLY);
    if (nowhere >= 0) {
        saved_ = _dup(_fileno(stderr));
        if (saved_ >= 0 && _dup2(nowhere, _fileno(stderr)) < 0) {
            _close(saved_);
            saved_ = -1;
        }
        _close(nowhere);
    }
    errno = error;
}

QuietStandardError::~QuietStandardError() {
    const int error = errno;
    std::fflush(stderr);
    if (saved_ >= 0) {
        _dup2(saved_, _fileno(stderr));
        _close(saved_);
    }
    errno = error;
}

}  // namespace tamarek
