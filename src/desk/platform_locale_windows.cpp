// The user's short date format and today's date on Windows.
#include "desk/platform_locale.h"

#include <windows.h>

namespace tamarek::platform {

ShortDateFormat systemShortDateFormat() {
    wchar_t pattern[LOCALE_NAME_MAX_LENGTH * 2] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, int(std::size(pattern))) == 0)
        return ShortDateFormat::iso();
    // The separator is the first character of the pattern that is not a field letter or a blank.
    const QString p = QString::fromWCharArray(pattern);
    QChar sep;
    for (QChar c : p)
        if (!c.isLetter() && c != QLatin1Char(' ') && c != QLatin1Char('\'')) {
            sep = c;
            break;
        }
    if (sep.isNull()) return ShortDateFormat::iso();
    const bool numeric = !p.contains(QLatin1String("MMM")) && !p.contains(QLatin1String("ddd"));
    return numeric ? ShortDateFormat{p, sep} : ShortDateFormat::iso();
}

}  // namespace tamarek::platform
