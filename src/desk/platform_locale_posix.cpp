#include "desk/platform_locale.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>

namespace tamarek::platform {

ShortDateFormat systemShortDateFormat() {
    // Ask the user's LC_TIME without touching the process's global locale.
    locale_t loc = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) loc = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return ShortDateFormat::iso();
    const QString format = QString::fromLocal8Bit(::nl_langinfo_l(D_FMT, loc));
    ::freelocale(loc);
    return shortDateFormatFromStrftime(format);
}

}  // namespace tamarek::platform
