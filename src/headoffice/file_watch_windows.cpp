#include "headoffice/file_watch.h"

#include "headoffice/stop_signal.h"

#include <windows.h>

namespace tamarek::headoffice {

// Windows tells of changes to a folder, not to one file; the watch loop
// compares the record count after each, so a change to another file of the
// folder costs one look at the case file's size.
FileWatch::FileWatch(const std::filesystem::path& caseFile) : name_(caseFile.filename()) {
    std::filesystem::path folder = caseFile.parent_path();
    if (folder.empty()) folder = L".";
    const HANDLE h = FindFirstChangeNotificationW(
        folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME);
    if (h != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(h);
}

FileWatch::~FileWatch() {
    if (handle_ != -1) FindCloseChangeNotification(reinterpret_cast<HANDLE>(handle_));
}

void FileWatch::waitForChange(std::chrono::milliseconds fallback, const StopSignal& stop) {
    if (handle_ == -1) {
        stop.sleepFor(fallback);
        return;
    }
    const HANDLE handles[] = {reinterpret_cast<HANDLE>(handle_), reinterpret_cast<HANDLE>(stop.wakeHandle())};
    if (WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(fallback.count())) == WAIT_OBJECT_0)
        FindNextChangeNotification(handles[0]);
}

}  // namespace tamarek::headoffice
