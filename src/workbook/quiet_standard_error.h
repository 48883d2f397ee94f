// Standard error sent nowhere while an object of this lives: libxlsxwriter
// prints "[ERROR] ..." lines of its own there when a file cannot be made or
// written, and tamarek-cases gives the user one line of its own instead.
// Used around the few libxlsxwriter calls that touch files; tamarek-cases
// runs them on one thread, with nothing else to say meanwhile.
#pragma once

namespace tamarek {

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();  // standard error as it was, errno as it was
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;  // the descriptor standard error was; -1 when it could not be moved aside
};

}  // namespace tamarek
