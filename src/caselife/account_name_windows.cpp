#include "caselife/account_name.h"

#include <windows.h>

namespace tamarek::caselife {

QString accountLoginName() {
    wchar_t name[257];  // UNLEN + 1
    DWORD size = 257;
    if (!::GetUserNameW(name, &size) || size == 0) return {};
    return QString::fromWCharArray(name, static_cast<qsizetype>(size - 1));
}

}  // namespace tamarek::caselife
