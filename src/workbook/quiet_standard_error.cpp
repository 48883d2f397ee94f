#include "workbook/quiet_standard_error.h"

#include <fcntl.h>
#include <cerrno>
#include <cstdio>

// The C library's descriptor calls, spelt as each system's library spells
// them; the steps are the same on both.
#ifdef _WIN32
#include <io.h>
namespace {
const char* const kNowhere = "NUL";
int openNowhere() { return _open(kNowhere, _O_WRONLY); }
int duplicate(int fd) { return _dup(fd); }
int duplicateOnto(int fd, int onto) { return _dup2(fd, onto); }
void closeDescriptor(int fd) { _close(fd); }
}  // namespace
#else
#include <unistd.h>
namespace {
const char* const kNowhere = "/dev/null";
int openNowhere() { return open(kNowhere, O_WRONLY | O_CLOEXEC); }
int duplicate(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }
int duplicateOnto(int fd, int onto) { return dup2(fd, onto); }
void closeDescriptor(int fd) { close(fd); }
}  // namespace
#endif

namespace tamarek {

QuietStandardError::QuietStandardError() {
    const int error = errno;
    std::fflush(stderr);
    const int nowhere = openNowhere();
    if (nowhere >= 0) {
        saved_ = duplicate(fileno(stderr));
        if (saved_ >= 0 && duplicateOnto(nowhere, fileno(stderr)) < 0) {
            closeDescriptor(saved_);
            saved_ = -1;
        }
        closeDescriptor(nowhere);
    }
    errno = error;
}

QuietStandardError::~QuietStandardError() {
    const int error = errno;
    std::fflush(stderr);
    if (saved_ >= 0) {
        duplicateOnto(saved_, fileno(stderr));
        closeDescriptor(saved_);
    }
    errno = error;
}

}  // namespace tamarek
