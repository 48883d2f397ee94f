// Waiting for the desk to save a case: a change notification from the system
// where there is one (file_watch_linux.cpp, inotify; file_watch_windows.cpp,
// a folder change notification; file_watch_poll.cpp elsewhere), and in any case a look
// at the file every so often, because a case file on a network share changes
// without notifications arriving.
//
// The watch is on the file's folder, so a case file that is created,
// replaced or restored while the sync runs is still seen.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace tamarek::headoffice {

class StopSignal;

class FileWatch {
public:
    explicit FileWatch(const std::filesystem::path& caseFile);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Returns when the file may have changed, when `fallback` has passed
    // (the periodic check), or when a stop is requested.
    void waitForChange(std::chrono::milliseconds fallback, const StopSignal& stop);

private:
    std::filesystem::path name_;
    std::intptr_t handle_ = -1;  // the notification: a descriptor, or a HANDLE on Windows
};

}  // namespace tamarek::headoffice
