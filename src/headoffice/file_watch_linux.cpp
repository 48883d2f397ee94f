#include "headoffice/file_watch.h"

#include "caselife/journal.h"
#include "headoffice/stop_signal.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace tamarek::headoffice {
namespace {

constexpr std::uint32_t kChanges = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_ATTRIB;

}  // namespace

FileWatch::FileWatch(const std::filesystem::path& caseFile) : file_(caseFile), target_(caseFile) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;  // the periodic check alone then
    folderWatch_ = ::inotify_add_watch(fd, folderOf(file_).c_str(), kChanges);
    if (folderWatch_ < 0) {
        ::close(fd);
        return;
    }
    handle_ = fd;
    targetWatch_ = folderWatch_;
    followLink();
}

FileWatch::~FileWatch() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

void FileWatch::followLink() {
    const std::filesystem::path target = endOfLinks(file_);
    if (target == target_) return;
    const int fd = static_cast<int>(handle_);
    // The same folder twice is one watch in inotify: the folder's own watch
    // is never removed with the target's.
    if (targetWatch_ >= 0 && targetWatch_ != folderWatch_) ::inotify_rm_watch(fd, static_cast<int>(targetWatch_));
    target_ = target;
    targetWatch_ = ::inotify_add_watch(fd, folderOf(target_).c_str(), kChanges);
}

void FileWatch::waitForChange(std::chrono::milliseconds fallback, const StopSignal& stop) {
    if (handle_ < 0) {
        stop.sleepFor(fallback);
        return;
    }
    const std::filesystem::path name = file_.filename();
    const std::filesystem::path journal = caselife::journalPathFor(file_).filename();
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
        // Events on other files of the folders are drained and waited past.
        alignas(inotify_event) std::array<char, 4096> events;
        bool ours = false;
        bool linkChanged = false;
        for (ssize_t n; (n = ::read(fd, events.data(), events.size())) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events.data() + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->len == 0) continue;
                const std::filesystem::path changed(e->name);
                if (e->wd == folderWatch_ && changed == name) ours = linkChanged = true;
                // The journal lies beside the file as the sync names it.
                if (e->wd == folderWatch_ && changed == journal) ours = true;
                if (e->wd == targetWatch_ && changed == target_.filename()) ours = true;
            }
        }
        if (linkChanged) followLink();
        if (ours) return;
    }
}

}  // namespace tamarek::headoffice
