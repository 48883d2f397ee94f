// Failures are exceptions. A handler that meets one stops, and the window
// layer shows the text in the error box; the program goes on running.
#pragma once

#include "store/error_codes.h"

#include <QString>

#include <stdexcept>

namespace tamarek {

// A failure whose text the clerk reads in the error box, as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// A failed step on the case file. `code` is one of the codes of the case
// file's error table (docs/case-file.md), or the system's own error number
// when the table has no entry for it.
class IoError : public Error, public IoErrorCodes {
public:
    // Uses the table's text for `code`, or "I/O error <code>".
    explicit IoError(int code);
    // For a system error number with no entry in the table: its text names
    // the system's number even where that number collides with a table code.
    static IoError unmapped(int systemCode);

    int code() const { return code_; }
    static QString textFor(int code);

private:
    IoError(int code, const QString& text) : Error(text), code_(code) {}
    int code_;
};

// A text that could not be converted to a number or a date.
class ConvertError : public Error {
public:
    using Error::Error;
};

}  // namespace tamarek
