#include "headoffice/file_watch.h"

#include "headoffice/stop_signal.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace tamarek::headoffice {

FileWatch::FileWatch(const std::filesystem::path& caseFile) : name_(caseFile.filename()) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;  // the periodic check alone then
    handle_ = fd;
    std::filesystem::path folder = caseFile.parent_path();
    if (folder.empty()) folder = ".";
    if (::inotify_add_watch(fd, folder.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_ATTRIB) < 0) {
        ::close(fd);
        handle_ = -1;
    }
}

FileWatch::~FileWatch() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

void FileWatch::waitForChange(std::chrono::milliseconds fallback, const StopSignal& stop) {
    if (handle_ < 0) {
        stop.sleepFor(fallback);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + fallback;
    for (;;) {
        if (stop.requested()) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        const int fd = static_cast<int>(handle_);
        std::array<pollfd, 2> fds = {{{fd, POLLIN, 0}, {static_cast<int>(stop.wakeHandle()), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) continue;
        if (!(fds[0].revents & POLLIN)) continue;
        // Events on other files of the folder are drained and waited past.
        alignas(inotify_event) std::array<char, 4096> events;
        bool ours = false;
        for (ssize_t n; (n = ::read(fd, events.data(), events.size())) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events.data() + at);
                if (e->len > 0 && name_ == std::filesystem::path(e->name)) ours = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        if (ours) return;
    }
}

}  // namespace tamarek::headoffice
