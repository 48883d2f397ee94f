#include "install/running_mark.h"

#include <windows.h>

namespace tamarek::install {

// Everyone may open it, so that an administrator's installer sees a clerk's
// desk; it is never waited on, only looked for. The mark is the program's
// own handle: when the program ends, however it ends, Windows closes it, and
// the mutex goes with the last one.
RunningMark::RunningMark() : handle_(::CreateMutexW(nullptr, FALSE, L"Global\\Tamarek-running")) {}

RunningMark::~RunningMark() {
    if (handle_) ::CloseHandle(handle_);
}

}  // namespace tamarek::install
