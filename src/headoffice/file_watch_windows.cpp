#include "headoffice/file_watch.h"

#include "headoffice/stop_signal.h"

#include <windows.h>

namespace tamarek::headoffice {
namespace {

std::intptr_t notificationOn(const std::filesystem::path& folder) {
    const HANDLE h = FindFirstChangeNotificationW(
        folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME);
    return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(h);
}

void closeNotification(std::intptr_t& handle) {
    if (handle != -1) FindCloseChangeNotification(reinterpret_cast<HANDLE>(handle));
    handle = -1;
}

}  // namespace

// Windows tells of changes to a folder, not to one file; the watch loop
// compares the record count after each, so a change to another file of the
// folder costs one look at the case file's size.
FileWatch::FileWatch(const std::filesystem::path& caseFile) : file_(caseFile), target_(caseFile) {
    handle_ = notificationOn(folderOf(file_));
    if (handle_ != -1) followLink();
}

FileWatch::~FileWatch() {
    closeNotification(targetWatch_);
    closeNotification(handle_);
}

void FileWatch::followLink() {
    const std::filesystem::path target = endOfLinks(file_);
    if (target == target_) return;
    target_ = target;
    closeNotification(targetWatch_);
    if (folderOf(target_) != folderOf(file_)) targetWatch_ = notificationOn(folderOf(target_));
}

void FileWatch::waitForChange(std::chrono::milliseconds fallback, const StopSignal& stop) {
    if (handle_ == -1) {
        stop.sleepFor(fallback);
        return;
    }
    const HANDLE handles[] = {reinterpret_cast<HANDLE>(handle_), reinterpret_cast<HANDLE>(stop.wakeHandle()),
                              reinterpret_cast<HANDLE>(targetWatch_)};
    const DWORD count = targetWatch_ == -1 ? 2 : 3;
    const DWORD woken = WaitForMultipleObjects(count, handles, FALSE, static_cast<DWORD>(fallback.count()));
    if (woken == WAIT_OBJECT_0) {
        FindNextChangeNotification(handles[0]);
        followLink();  // any change in the file's folder may have been the link's
    } else if (woken == WAIT_OBJECT_0 + 2) {
        FindNextChangeNotification(handles[2]);
    }
}

}  // namespace tamarek::headoffice
