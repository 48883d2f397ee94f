#include "headoffice/stop_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace tamarek::headoffice {
namespace {

// A handler may only touch lock-free atomics and write(); the pipe wakes a
// poll() that is waiting for a file change or for the next retry.
std::atomic<bool> stopRequested{false};
int wakePipe[2] = {-1, -1};
struct sigaction previousTerm {};
struct sigaction previousInt {};

void onStop(int) {
    const int saved = errno;
    stopRequested.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignal::StopSignal() {
    if (::pipe(wakePipe) != 0) throw std::runtime_error("cannot set up the stop signal");
    for (int fd : wakePipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    stopRequested.store(false);
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    // Interrupted reads and writes of libpq carry on, so a batch under way
    // is finished rather than cut off.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, &previousTerm);
    ::sigaction(SIGINT, &sa, &previousInt);
}

StopSignal::~StopSignal() {
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGINT, &previousInt, nullptr);
    for (int& fd : wakePipe) {
        ::close(fd);
        fd = -1;
    }
}

bool StopSignal::requested() const { return stopRequested.load(); }

void StopSignal::requestStop() {
    if (wakePipe[1] >= 0) onStop(0);
}

std::intptr_t StopSignal::wakeHandle() const { return wakePipe[0]; }

void StopSignal::sleepFor(std::chrono::milliseconds timeout) const {
    if (requested()) return;
    pollfd p{wakePipe[0], POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(timeout.count()));
}

}  // namespace tamarek::headoffice
