#include "desk/platform_locale.h"

#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <unistd.h>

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

QString loginName() {
    // The password database knows the account even where the session set no
    // variable; LOGNAME and USER serve an account it does not list (a
    // container started with a bare user id).
    if (const passwd* account = ::getpwuid(::geteuid()); account != nullptr && account->pw_name != nullptr)
        return QString::fromLocal8Bit(account->pw_name);
    for (const char* variable : {"LOGNAME", "USER"})
        if (QString name = qEnvironmentVariable(variable); !name.isEmpty()) return name;
    return QString();
}

}  // namespace tamarek::platform
