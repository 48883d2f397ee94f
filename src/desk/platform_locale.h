// Where the user's short date format and today's date come from. The POSIX
// build asks the C library's locale (LC_TIME) for the format; a Windows build
// asks GetLocaleInfoEx(LOCALE_SSHORTDATE). Today comes from Qt on both.
#pragma once

#include "casetext/convert.h"

namespace tamarek::platform {

ShortDateFormat systemShortDateFormat();
// Today in the local time zone, as a day number (days since 30 December 1899).
int today();

}  // namespace tamarek::platform

namespace tamarek {

// Turns a strftime-style date format ("%Y. %m. %d.", "%d.%m.%Y", "%m/%d/%y")
// into a ShortDateFormat. A format that is not numeric day, month and year
// fields with one separator gives yyyy-MM-dd.
ShortDateFormat shortDateFormatFromStrftime(const QString& strftimeFormat);

}  // namespace tamarek
