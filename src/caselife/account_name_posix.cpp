#include "caselife/account_name.h"

#include <pwd.h>
#include <unistd.h>

#include <array>

namespace tamarek::caselife {

QString accountLoginName() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("LOGNAME");
}

}  // namespace tamarek::caselife
