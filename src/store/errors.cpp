#include "store/errors.h"

namespace tamarek {

QString IoError::textFor(int code) {
    switch (code) {
    case FileNotFound: return QStringLiteral("File not found");
    case InvalidFilename: return QStringLiteral("Invalid filename");
    case TooManyOpenFiles: return QStringLiteral("Too many open files");
    case AccessDenied: return QStringLiteral("File access denied");
    case ReadBeyondEnd: return QStringLiteral("Read beyond end of file");
    case DiskFull: return QStringLiteral("Disk full");
    case InvalidNumericInput: return QStringLiteral("Invalid numeric input");
    default: return QStringLiteral("I/O error %1").arg(code);
    }
}

IoError::IoError(int code) : IoError(code, textFor(code)) {}

IoError IoError::unmapped(int systemCode) {
    return IoError(systemCode, QStringLiteral("I/O error %1").arg(systemCode));
}

}  // namespace tamarek
