// The name the account running the program logs in with; empty when the
// system gives none. account_name_posix.cpp and account_name_windows.cpp.
#pragma once

#include <QString>

namespace tamarek::caselife {

QString accountLoginName();

}  // namespace tamarek::caselife
