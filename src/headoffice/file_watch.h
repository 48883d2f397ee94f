// Waiting for the desk to save a case: a change notification from the system
// where there is one (file_watch_linux.cpp, inotify; file_watch_windows.cpp,
// a folder change notification; file_watch_poll.cpp elsewhere), and in any case a look
// at the file every so often, because a case file on a network share changes
// without notifications arriving.
//
// The watch is on the file's folder, so a case file that is created,
// replaced or restored while the sync runs is still seen. When the file is a
// link (a service's folder pointing at the desk's file elsewhere), the folder
// of the file it ends at is watched as well, and followed when the link is
// pointed elsewhere. Links on the way to it (a link to a link) are not
// watched: a change to one of those shows at the periodic check.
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
    // The file at the end of `file`'s links (file itself when it is none),
    // and the folder a path lies in (file_watch.cpp).
    static std::filesystem::path endOfLinks(const std::filesystem::path& file);
    static std::filesystem::path folderOf(const std::filesystem::path& file);
    // Looks where the link points now and moves the target's watch there.
    void followLink();

    std::filesystem::path file_;      // as the sync names it
    std::filesystem::path target_;    // the file it ends at
    std::intptr_t handle_ = -1;       // the notification: a descriptor, or a HANDLE on Windows
    std::intptr_t folderWatch_ = -1;  // inotify's watch of file_'s folder
    std::intptr_t targetWatch_ = -1;  // target_'s folder: inotify's watch, or a HANDLE of its own on Windows
};

}  // namespace tamarek::headoffice
