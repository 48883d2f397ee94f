#include "workbook/quiet_standard_error.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace tamarek {

QuietStandardError::QuietStandardError() {
    const int error = errno;
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
        close(nowhere);
    }
    errno = error;
}

QuietStandardError::~QuietStandardError() {
    const int error = errno;
    std::fflush(stderr);
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    errno = error;
}

}  // namespace tamarek
